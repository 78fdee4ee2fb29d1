#pragma once
// What an agent knows about an off-mesh link it is crossing or about to cross, and what a world reports about a
// link.
// Threading: a plain value, main thread.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshLinkId.h"

namespace engine {

class NavMeshLink;

/// Where a link came from. Every link of this engine is added at run time.
enum class OffMeshLinkType {
    Manual,     ///< added by code or a NavMeshLink component
    DropDown,   ///< reserved for generated drop links
    JumpAcross, ///< reserved for generated jump links
};

/// A link as seen from one direction of travel.
struct OffMeshLinkData {
    bool valid = false;         ///< false when there is no such link (then nothing else is meaningful)
    bool activated = false;     ///< agents may use the link
    bool connected = false;     ///< both ends lie on the mesh
    NavMeshLinkId id;           ///< the link's identity in its world
    Ref<NavMeshLink> owner;     ///< the component that added it, if any
    OffMeshLinkType linkType = OffMeshLinkType::Manual;  ///< always Manual here
    Vector3 startPos;           ///< where the crossing starts (on the mesh when connected)
    Vector3 endPos;             ///< where the crossing lands (on the mesh when connected)
};

}  // namespace engine
