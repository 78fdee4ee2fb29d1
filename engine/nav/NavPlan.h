#pragma once
// Engine-internal: a path as the navigation world plans it. A path is a chain of walking segments joined by
// off-mesh link crossings: segment k walks its polygon corridor from `start` to `end`, where link `link` takes
// over (in direction `reverse`) and lands at the start of segment k + 1. The last segment ends at the target or,
// for a partial path, at the reachable point nearest to it.
// Buffers are kept between plans (segments are reused, not freed), so replanning does not allocate once warm.
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshLinkId.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

/// A polygon reference of the mesh library (32-bit build).
using NavPolyRef = uint32_t;

/// One walking stretch of a plan.
struct NavPlanSegment {
    std::vector<NavPolyRef> polys;  ///< corridor, first polygon contains `start`, last contains `end`
    Vector3 start;                  ///< where the walk begins (agent position or a link's landing point)
    Vector3 end;                    ///< where it ends (a link's start, or the path's end)
    NavMeshLinkId link;             ///< the link crossed after this segment (unset for the last one)
    bool reverse = false;           ///< the link is crossed from its end to its start
    uint32_t linkVersion = 0;       ///< the link's version when planned (its ends move with updates)
};

/// A planned path.
struct NavPlan {
    std::vector<NavPlanSegment> segments;  ///< the first `count` are in use
    int count = 0;                         ///< segments in use
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;  ///< complete, partial or none
    NavPolyRef targetRef = 0;              ///< polygon of the projected target
    Vector3 target;                        ///< the projected target
    uint64_t meshVersion = 0;              ///< world mesh version when planned
    uint64_t linkTopology = 0;             ///< world link-set version when planned

    void Clear() {
        count = 0;
        status = NavMeshPathStatus::Invalid;
        targetRef = 0;
    }
    /// Appends a segment, reusing a previous one's buffers.
    NavPlanSegment& AddSegment() {
        if (count == static_cast<int>(segments.size())) segments.emplace_back();
        NavPlanSegment& s = segments[static_cast<size_t>(count++)];
        s.polys.clear();
        s.link = {};
        s.reverse = false;
        s.linkVersion = 0;
        return s;
    }
    NavPlanSegment& Segment(int i) { return segments[static_cast<size_t>(i)]; }
    const NavPlanSegment& Segment(int i) const { return segments[static_cast<size_t>(i)]; }
};

}  // namespace engine
