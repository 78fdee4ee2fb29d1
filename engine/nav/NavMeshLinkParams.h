#pragma once
// The definition of an off-mesh link as code hands it to a navigation world.
// Threading: a plain value, main thread.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class NavMeshLink;

/// Ends and rules of one off-mesh link.
struct NavMeshLinkParams {
    Vector3 start;              ///< world point near the mesh where the link starts
    Vector3 end;                ///< world point near the mesh where it lands
    bool bidirectional = true;  ///< agents may also cross from end to start
    bool activated = true;      ///< agents may use it
    float costModifier = -1.0f; ///< cost per metre of crossing; below 0 uses the cost of `area`
    int area = 0;               ///< area of the link (agents whose mask excludes it never use it)
    Ref<NavMeshLink> owner;     ///< the component that added it, if any
};

}  // namespace engine
