#include "engine/physics/detail/BakeCache.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

BakeCache& BakeCache::Instance() {
    static BakeCache* cache = new BakeCache();
    return *cache;
}

std::shared_ptr<const BakedMesh> BakeCache::Find(const BakeKey& key) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    it->second.stamp = ++clock;
    return it->second.data;
}

bool BakeCache::IsPending(const BakeKey& key) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    return it != entries.end() && it->second.pending;
}

bool BakeCache::BeginBake(const BakeKey& key) {
    std::lock_guard lock(mutex);
    Entry& e = entries[key];
    if (e.pending || e.data) return false;
    e.pending = true;
    e.stamp = ++clock;
    return true;
}

void BakeCache::EndBake(const BakeKey& key, std::shared_ptr<const BakedMesh> data) {
    std::lock_guard lock(mutex);
    Entry& e = entries[key];
    e.pending = false;
    e.failed = !data;
    e.data = std::move(data);
    e.stamp = ++clock;
    Trim();
}

void BakeCache::Clear() {
    std::lock_guard lock(mutex);
    std::erase_if(entries, [](const auto& kv) { return !kv.second.pending; });
    nextTrim = kMaxEntries;
}

int BakeCache::Size() {
    std::lock_guard lock(mutex);
    return static_cast<int>(entries.size());
}

void BakeCache::Trim() {
    if (entries.size() <= nextTrim) return;
    // Drop the oldest entries that no collider holds and no bake is filling, down to the low mark, so the scan
    // runs once per many bakes rather than after each one (the main thread waits on this lock).
    std::vector<std::pair<uint64_t, BakeKey>> idle;
    for (auto& [key, e] : entries)
        if (!e.pending && e.data.use_count() <= 1) idle.emplace_back(e.stamp, key);
    const size_t excess = std::min(idle.size(), entries.size() - kTrimTo);
    if (excess < idle.size())
        std::nth_element(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(excess), idle.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < excess; ++i) entries.erase(idle[i].second);
    // Entries still held stay; scan again once as many more have come in as a trim drops.
    nextTrim = std::max(kMaxEntries, entries.size() + (kMaxEntries - kTrimTo));
}

}  // namespace engine::detail
