#pragma once
// Baked mesh data by mesh id, version and kind, shared by the background bake and the mesh colliders
// (internal to engine/physics).
// Threading: every function may be called from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/physics/detail/BakedMesh.h"

namespace engine::detail {

/// Identifies one bake: a mesh's id and content version, and convex or not.
struct BakeKey {
    uint64_t mesh = 0;
    uint64_t version = 0;
    bool convex = false;
    friend bool operator<(const BakeKey& a, const BakeKey& b) {
        return std::tie(a.mesh, a.version, a.convex) < std::tie(b.mesh, b.version, b.convex);
    }
    friend bool operator==(const BakeKey&, const BakeKey&) = default;
};

class BakeCache {
public:
    static BakeCache& Instance();

    /// Ready data for `key`, or nullptr.
    std::shared_ptr<const BakedMesh> Find(const BakeKey& key);
    /// True while a bake of `key` is running.
    bool IsPending(const BakeKey& key);
    /// Marks a bake as running; false when one already runs (or the data is there).
    bool BeginBake(const BakeKey& key);
    /// Stores a finished bake (nullptr for a refused mesh) and clears its running mark.
    void EndBake(const BakeKey& key, std::shared_ptr<const BakedMesh> data);
    void Clear();
    /// Entries kept (for tests).
    int Size();

    /// Past this count, unused entries are dropped, oldest first, down to kTrimTo.
    static constexpr size_t kMaxEntries = 512;
    /// The count a trim drops down to: the scan runs once per kMaxEntries - kTrimTo finished bakes at most.
    static constexpr size_t kTrimTo = 384;

private:
    struct Entry {
        std::shared_ptr<const BakedMesh> data;
        bool pending = false;
        bool failed = false;
        uint64_t stamp = 0;
    };
    void Trim();
    std::mutex mutex;
    std::map<BakeKey, Entry> entries;
    uint64_t clock = 0;
    size_t nextTrim = kMaxEntries;  ///< entry count that starts the next trim scan
};

}  // namespace engine::detail
