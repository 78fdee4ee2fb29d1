#pragma once
// Golden-image comparison for headless render tests.
//
// A picture matches its golden when at most `maxDifferingFraction` of the pixels differ by more than
// `channelThreshold` in any channel. A missing golden is a failure, not a skip. On failure the actual picture and
// a difference picture (differing pixels red over a dimmed copy of the golden) are written next to the test's
// working directory and their paths reported. With VS_BLESS_GOLDENS=1 the actual picture replaces the golden
// (only on the reference rasteriser, llvmpipe).

#include <string>

#include "engine/render/Texture2D.h"

namespace vs::test {

/// Pixel tolerances.
struct GoldenTolerance {
    int channelThreshold = 8;            ///< 0..255 per channel
    double maxDifferingFraction = 0.01;  ///< of all pixels
};

/// The result of a comparison.
struct GoldenResult {
    bool ok = false;
    std::string message;
};

/// Compares `actual` with the golden PNG `name` under tests/engine/render/golden/.
GoldenResult CompareWithGolden(const engine::Texture2D& actual, const std::string& name, GoldenTolerance tolerance);

}  // namespace vs::test
