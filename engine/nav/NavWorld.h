#pragma once
// The navigation world of one scene: the composed mesh of every data set added to it, the off-mesh links added at
// run time, the agents walking on it and the asynchronous builds it swaps in. Created on demand with
// `scene.GetOrAddSystem<NavWorld>()` (agents, links and surfaces do that themselves).
//
// Composition: all data sets share one tiled mesh on a fixed grid. In each tile column the tile that joined the
// world last is in use; removing a data set brings back what it shadowed. A change swaps only the tiles of the
// columns it touches, then re-aims links and puts every agent back on the mesh (replanning those with a path).
//
// Threading: main thread only. Asynchronous builds run on the job system's workers on copies of their sources;
// their tiles are swapped in on the main thread in AfterFrame (or when their operation is completed).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildOperation.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshLinkId.h"
#include "engine/nav/NavMeshLinkParams.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavPlan.h"
#include "engine/nav/NavQuerySettings.h"
#include "engine/nav/OffMeshLinkData.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavAgentCore;
struct NavBuildRequest;

/// Navigation mesh, links and agents of one scene.
class NavWorld : public SceneSystem {
public:
    explicit NavWorld(Scene& owner);
    ~NavWorld() override;

    NavQuerySettings query;  ///< search boxes for attaching, link ends and destinations

    // Settings.
    /// The build settings of agent type 0 that data sets of this world share.
    const NavMeshBuildSettings& Settings() const { return settings; }
    /// Changes the settings; refused (false, logged) while data sets are added or when they are invalid.
    bool SetSettings(const NavMeshBuildSettings& value);
    /// Cost per metre of walking on `area` (default 1; the jump area 2).
    float GetAreaCost(int area) const;
    /// Sets the cost per metre of `area` (at least 1e-3).
    void SetAreaCost(int area, float cost);

    // Data sets.
    /// Adds a data set; its tiles shadow older tiles of the same columns. Refused (false, logged) for null data,
    /// data already in a world, or data built for another tile grid.
    bool AddData(const std::shared_ptr<NavMeshData>& data);
    /// Removes a data set; tiles it shadowed come back. False when it is not in this world.
    bool RemoveData(const std::shared_ptr<NavMeshData>& data);
    /// True when `data` is added here.
    bool HasData(const NavMeshData& data) const;
    /// Data sets added.
    int DataCount() const { return static_cast<int>(datas.size()); }
    /// Rebuilds `data` from `sources` inside `bounds` now (blocks; tiles are built in parallel). The data set need
    /// not be added; when it is, its new tiles are swapped in at once.
    bool UpdateData(NavMeshData& data, const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds,
                    NavMeshUpdateMode mode = NavMeshUpdateMode::ReplaceAll);
    /// Starts the same rebuild on a worker. The sources are copied now; the tiles are swapped in on the main thread
    /// at a later frame's end. Refused (a done operation) for data added to another world.
    NavMeshBuildOperation UpdateDataAsync(const std::shared_ptr<NavMeshData>& data,
                                          const std::vector<NavMeshBuildSource>& sources, const Bounds& bounds,
                                          NavMeshUpdateMode mode = NavMeshUpdateMode::ReplaceAll);
    /// Asynchronous builds not yet swapped in.
    int PendingBuildCount() const { return static_cast<int>(pending.size()); }

    // Mesh state.
    /// Tiles in use.
    int ActiveTileCount() const { return static_cast<int>(active.size()); }
    /// The join stamp of the tile in use in column (x, z); 0 when the column has none. A rebuild of a column
    /// gives its tile a newer stamp; columns it did not touch keep theirs.
    uint64_t TileStamp(int x, int z) const;
    /// Grows whenever tiles are swapped.
    uint64_t MeshVersion() const { return meshVersion; }

    // Queries.
    /// The nearest point on the mesh within `maxDistance` of `source`.
    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = -1) const;
    /// A path between two points (projected onto the mesh), links included. True when complete or partial.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    // Off-mesh links.
    /// Adds a link; its ends are snapped to the mesh now (and again whenever tiles change).
    NavMeshLinkId AddLink(const NavMeshLinkParams& params);
    /// Moves a link's ends (re-snapped at once). Agents planning through it replan; one crossing it re-aims.
    bool UpdateLink(NavMeshLinkId id, const Vector3& start, const Vector3& end);
    /// Lets agents use the link or not.
    bool SetLinkActivated(NavMeshLinkId id, bool activated);
    /// Sets whether agents may also cross from end to start.
    bool SetLinkBidirectional(NavMeshLinkId id, bool bidirectional);
    /// Removes a link. False when unknown.
    bool RemoveLink(NavMeshLinkId id);
    /// The link as seen crossing forward (or from its end when `reverse`); invalid when unknown.
    OffMeshLinkData GetLinkData(NavMeshLinkId id, bool reverse = false) const;
    /// Links added.
    int LinkCount() const { return linkCount; }

    /// Agents enabled in this world.
    int AgentCount() const { return static_cast<int>(agents.size()); }

    void AfterFrame() override;
    void BeforeUnload() override;

private:
    friend class NavAgentCore;
    friend class NavMeshBuildOperation;

    /// The tile in use in a column.
    struct ActiveTile {
        const NavMeshData* data = nullptr;   ///< its data set
        const unsigned char* bytes = nullptr;///< its buffer inside that data set
        uint64_t stamp = 0;                  ///< its join stamp
        uint64_t ref = 0;                    ///< the mesh library's tile ref
    };
    /// One off-mesh link slot.
    struct LinkSlot {
        NavMeshLinkParams params;     ///< as given
        uint32_t generation = 0;      ///< bumped on removal
        bool used = false;            ///< slot holds a link
        NavPolyRef startRef = 0;      ///< polygon under the start (0 when off the mesh)
        NavPolyRef endRef = 0;        ///< polygon under the end
        Vector3 startOnMesh;          ///< snapped start
        Vector3 endOnMesh;            ///< snapped end
        uint32_t version = 1;         ///< bumped whenever its ends or rules change
    };

    void CreateMesh();
    void DestroyMesh();
    void MakeFilter(int areaMask, dtQueryFilter& filter) const;
    bool FindNearest(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter, NavPolyRef& ref,
                     Vector3& nearest) const;
    bool ProjectDestination(const Vector3& point, const dtQueryFilter& filter, NavPolyRef& ref, Vector3& pos) const;
    /// Plans from a polygon and point to a target; fills `plan`.
    NavMeshPathStatus Plan(NavPolyRef startRef, const Vector3& startPos, NavPolyRef targetRef, const Vector3& target,
                           const dtQueryFilter& filter, NavPlan& plan);
    /// Appends the corners of walking `polys` from `from` to `to` (the first corner is `from`).
    void AppendStraightPath(const Vector3& from, const Vector3& to, const NavPolyRef* polys, int count,
                            std::vector<Vector3>& corners);
    /// Corners of a whole plan from `from` (the first segment's corridor is `polys`).
    void PlanCorners(const NavPlan& plan, int firstSegment, const Vector3& from, const NavPolyRef* polys, int count,
                     std::vector<Vector3>& corners);

    const LinkSlot* FindLink(NavMeshLinkId id) const;
    LinkSlot* FindLink(NavMeshLinkId id);
    /// The landing point of a link crossed forward (or reversed) when that end lies on the mesh.
    bool LinkLanding(NavMeshLinkId id, bool reverse, Vector3& landing) const;
    /// Version of a link, or 0 when it is gone.
    uint32_t LinkVersion(NavMeshLinkId id) const;
    uint64_t LinkTopology() const { return linkTopology; }
    void SnapLink(LinkSlot& slot);
    bool SetLinkRule(NavMeshLinkId id, bool NavMeshLinkParams::*rule, bool value);
    void RebuildEdges();

    void RegisterAgent(NavAgentCore* agent);
    void UnregisterAgent(NavAgentCore* agent);

    /// Swaps `tiles` into `data` (stamping them), then brings the mesh up to date.
    void ApplyTiles(NavMeshData& data, std::vector<NavMeshTile> tiles, const Bounds& bounds, NavMeshUpdateMode mode);
    /// Puts the newest tile of each column in `keys` into the mesh. Returns true when anything changed.
    bool Recompose(const std::vector<int64_t>& keys);
    void RemoveActive(int64_t key);
    void OnMeshChanged();
    void Finish(NavBuildRequest& request);

    NavMeshBuildSettings settings;
    float areaCosts[32];
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* navQuery = nullptr;
    std::unique_ptr<NavPathfinder> pathfinder;
    std::vector<std::shared_ptr<NavMeshData>> datas;
    std::unordered_map<int64_t, ActiveTile> active;
    std::vector<std::shared_ptr<NavBuildRequest>> pending;
    std::vector<LinkSlot> links;
    std::vector<NavLinkEdge> edges;
    std::vector<NavPathStep> steps;
    std::vector<float> straightVerts;
    std::vector<unsigned char> straightFlags;
    std::vector<NavPolyRef> straightRefs;
    std::vector<NavAgentCore*> agents;
    NavPlan scratchPlan;
    int linkCount = 0;
    bool edgesDirty = true;
    uint64_t stampCounter = 0;
    uint64_t meshVersion = 1;
    uint64_t linkTopology = 1;
    uint64_t buildSequence = 0;
};

}  // namespace engine
