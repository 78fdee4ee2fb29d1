#pragma once
// Counters of the last rendered frame, for tests and benchmarks.

namespace engine {

/// What the last frame drew.
struct FrameStats {
    int drawCalls = 0;      ///< GL draw calls, scene and UI
    int meshDraws = 0;      ///< meshes drawn
    int meshesCulled = 0;   ///< meshes outside the view
    int meshUploads = 0;    ///< meshes (re)uploaded this frame
    int triangles = 0;
};

}  // namespace engine
