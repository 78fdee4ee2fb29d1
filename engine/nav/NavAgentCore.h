#pragma once
// Engine-internal: the moving part of a NavMeshAgent. It holds the agent's corridor on the mesh, its planned path
// (segments joined by off-mesh links), the state of a link crossing, and the steering that moves the owner's
// transform. NavMeshAgent forwards to it; it exists while the agent has been enabled at least once.
//
// Steering: toward the next corner of the corridor at `speed`, changing velocity by at most `acceleration` per
// second; with auto-braking the speed into the end of the path follows the constant-deceleration curve, so the
// agent comes to rest at the stopping distance. A step never passes the end of its walk, so ends are reached
// exactly. Turning is by `angularSpeed` toward the horizontal velocity.
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavPlan.h"
#include "engine/nav/OffMeshLinkData.h"

class dtPathCorridor;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavWorld;

/// Path following and link crossing of one agent.
class NavAgentCore {
public:
    explicit NavAgentCore(NavMeshAgent& owner);
    ~NavAgentCore();
    NavAgentCore(const NavAgentCore&) = delete;
    NavAgentCore& operator=(const NavAgentCore&) = delete;

    /// Joins `world` and attaches at the transform's position.
    void Enable(NavWorld& world);
    /// Leaves the world; path and crossing are dropped.
    void Disable();
    bool SetDestination(const Vector3& target);
    void ResetPath();
    bool Warp(const Vector3& position);
    /// One frame of `dt` scaled seconds (nothing happens at 0).
    void Update(float dt);
    /// Ends a crossing at the link's end.
    void CompleteLink();
    /// The world swapped tiles: stay on the mesh, replan.
    void OnMeshChanged();
    /// The world is being deleted.
    void OnWorldGone();

    bool OnMesh() const { return onMesh; }
    bool HasPath() const { return hasPath; }
    NavMeshPathStatus Status() const { return status; }
    Vector3 Destination() const { return destination; }
    Vector3 Position() const { return position; }
    Vector3 Velocity() const { return velocity; }
    void SetVelocity(const Vector3& v) { velocity = v; }
    bool OnLink() const { return crossing.active; }
    OffMeshLinkData CurrentLink() const;
    OffMeshLinkData NextLink() const;
    /// Corners of the remaining path from the agent's position.
    void Corners(std::vector<Vector3>& out) const;
    float RemainingDistance() const;
    Vector3 SteeringTarget() const;
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

private:
    /// A link crossing in progress.
    struct Crossing {
        bool active = false;       ///< crossing, or waiting at the start
        NavMeshLinkId link;        ///< the link
        bool reverse = false;      ///< from its end to its start
        Vector3 pos;               ///< current point on the crossing
        Vector3 to;                ///< landing point (follows the link's end)
        OffMeshLinkData data;      ///< the link as last seen
    };

    bool Attach(const Vector3& base);
    bool Replan();
    void Steer(float dt);
    void StartCrossing();
    void UpdateCrossing(float dt);
    void Land();
    /// Attaches at the mesh point nearest `point` and replans a path being followed; off the mesh (warned) when
    /// no mesh is near.
    bool Reseat(const Vector3& point);
    void Arrive();
    void SyncFromTransform();
    void WriteTransform(float dt);
    void RefreshFilter() const;
    bool PlanStale() const;
    void WarnOffMesh();

    NavMeshAgent& agent;
    NavWorld* world = nullptr;
    std::unique_ptr<dtPathCorridor> corridor;
    std::unique_ptr<dtQueryFilter> filter;
    NavPlan plan;
    Crossing crossing;
    mutable std::vector<Vector3> scratch;
    Vector3 requested;      ///< the destination as asked (re-projected when the mesh changes)
    Vector3 destination;    ///< its projection onto the mesh
    Vector3 position;       ///< point on the mesh (or on the link while crossing)
    Vector3 velocity;       ///< metres per second
    Vector3 lastWritten;    ///< transform position written last frame
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    bool hasDestination = false;
    bool hasPath = false;
    bool onMesh = false;
    bool written = false;
    bool warned = false;
};

}  // namespace engine
