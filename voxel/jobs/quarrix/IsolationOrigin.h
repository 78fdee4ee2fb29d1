#pragma once
// The anchoring face of a grid for isolation, or none.

namespace Quarrix {

/// x = lx − 1, x = 0, y = ly − 1, y = 0, z = lz − 1, z = 0, or no face.
enum class IsolationOrigin { XPos = 0, XNeg = 1, YPos = 2, YNeg = 3, ZPos = 4, ZNeg = 5, None = 6 };

}  // namespace Quarrix
