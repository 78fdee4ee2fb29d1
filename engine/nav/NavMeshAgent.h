#pragma once
// An agent that walks its object over the scene's navigation mesh. It moves its own transform in Update by the
// scaled frame delta, so it stands still at time scale 0.
//
// - Enabling attaches the agent at the nearest mesh point to its current position (within the world's attach
//   box) and snaps the transform there; if none is near, IsOnNavMesh() reads false and a warning is logged.
//   Disabling drops the path and any link crossing.
// - SetDestination projects the point onto the mesh and computes the path at once, so HasPath() and
//   PathStatus() can be read in the same frame. HasPath() is true for complete and partial paths and false when
//   there is none and after arrival (within the stopping distance); the agent then stops dead.
// - Off-mesh links on the path are crossed in a straight line at the agent's speed when autoTraverseOffMeshLink
//   is set; otherwise the agent waits at the link's start until CompleteOffMeshLink. While on a link, moving the
//   transform from outside is accepted (the crossing continues from there); completing places the agent on the
//   mesh at the link's end and resumes the path.
// - Outside a crossing, a transform moved from outside re-syncs the agent: it re-attaches at the new point (and
//   replans), or is off the mesh when no mesh is near.
// - When the mesh changes under it (a rebuild is swapped in) the agent stays where it is on the new mesh and
//   replans; an agent that was off the mesh tries to attach.
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/OffMeshLinkData.h"

namespace engine {

class NavAgentCore;
class NavWorld;

/// A navigation mesh agent.
class NavMeshAgent : public Behaviour<NavMeshAgent> {
public:
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;                  ///< metres per second, top speed (also across links)
    float acceleration = 8.0f;           ///< metres per second squared
    float angularSpeed = 120.0f;         ///< degrees per second the transform turns toward its motion
    float stoppingDistance = 0.0f;       ///< metres short of the end at which the agent has arrived
    float baseOffset = 0.0f;             ///< metres from the mesh up to the transform
    float radius = 0.5f;                 ///< metres (reported; the mesh is built for the world's agent radius)
    float height = 2.0f;                 ///< metres (reported)
    bool autoBraking = true;             ///< slow down on the way into the end of the path
    bool autoTraverseOffMeshLink = true; ///< cross links by itself
    bool updateRotation = true;          ///< turn the transform toward the direction of motion
    int areaMask = NavMesh::kAllAreas;   ///< areas it may walk on (bit per area)

    /// Projects `target` onto the mesh and computes the path now. False (and no path) when the agent is off the
    /// mesh or no mesh is near the target.
    bool SetDestination(const Vector3& target);
    /// The projected destination of the last successful SetDestination.
    Vector3 Destination() const;
    /// True while following a complete or partial path; false with none and after arrival.
    bool HasPath() const;
    /// Status of the current or last path.
    NavMeshPathStatus PathStatus() const;
    /// Always false: paths are computed at once.
    bool PathPending() const { return false; }
    /// The corners of the remaining path from the agent's position, link ends included (empty without a path).
    NavMeshPath Path() const;
    /// The next corner the agent steers toward (its position without a path).
    Vector3 SteeringTarget() const;
    /// Metres along the remaining path; 0 without a path.
    float RemainingDistance() const;
    /// Drops the path (the destination is forgotten).
    void ResetPath();
    /// A path from the agent to `target` without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    /// True while the agent keeps its path but does not move.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value) { stopped = value; }
    /// Current velocity, metres per second.
    Vector3 Velocity() const;
    /// Replaces the current velocity (steering goes on from it).
    void SetVelocity(const Vector3& value);
    /// Moves the agent to the mesh point nearest `position` at once (the path is dropped). False when no mesh is
    /// near; the agent is then unchanged.
    bool Warp(const Vector3& position);
    /// The agent's point on the mesh (the transform is this plus baseOffset up).
    Vector3 NextPosition() const;
    /// True while attached to the mesh (also while crossing a link).
    bool IsOnNavMesh() const;

    /// True while crossing a link, or waiting at its start to be moved across.
    bool IsOnOffMeshLink() const;
    /// The link being crossed, in the direction of travel (invalid when not on a link).
    OffMeshLinkData CurrentOffMeshLinkData() const;
    /// The next link on the path (invalid when there is none).
    OffMeshLinkData NextOffMeshLinkData() const;
    /// Ends the current crossing: the agent is placed on the mesh at the link's end and resumes its path.
    void CompleteOffMeshLink();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class NavAgentCore;
    RuntimeOnly<std::unique_ptr<NavAgentCore>> core;
    bool stopped = false;
};

}  // namespace engine
