/*
 * Moves one agent over the navigation mesh each frame and copies the result to its transform. A
 * destination is projected onto the mesh and planned as segments joined by links; the Detour
 * corridor holds only the first segment. Update first picks up outside moves of the transform,
 * then either advances a link crossing or steers along the corridor, and finally writes the
 * transform. Reaching a segment's end arrives or starts a crossing, and landing attaches again and
 * replans, which makes the next stretch the first segment. Most methods do nothing without a
 * world.
 */
#include "engine/nav/NavAgentCore.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavFloat3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

/// Corners looked ahead for steering.
constexpr int kMaxCorners = 4;
/// Metres from the end of the path that count as there when the stopping distance is 0.
constexpr float kArriveDistance = 0.01f;
/// Metres from a link's start at which the crossing begins.
constexpr float kLinkReach = 0.05f;
/// Squared metres a transform may drift from what the agent wrote before it counts as moved from outside.
constexpr float kOutsideMoveSq = 1e-6f;

// Drops height, so corner distance and heading are judged horizontally.
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

NavAgentCore::NavAgentCore(NavMeshAgent& owner)
    : agent(owner), corridor(std::make_unique<dtPathCorridor>()), filter(std::make_unique<dtQueryFilter>()) {
    // One slot more than the longest path: the corridor keeps its path strictly below capacity.
    corridor->init(kNavSearchNodes + 2);
}

// The pointer is already null after Disable or OnWorldGone, so the agent is not unregistered
// twice.
NavAgentCore::~NavAgentCore() {
    if (world) world->UnregisterAgent(this);
}

// Refilled from the owner's current area mask before planning and steering, so a changed mask
// takes effect without a separate notification.
void NavAgentCore::RefreshFilter() const {
    if (world) world->MakeFilter(agent.areaMask, *filter);
}

// Warns once per spell off the mesh; a successful Attach or Warp arms the warning again.
void NavAgentCore::WarnOffMesh() {
    if (warned) return;
    warned = true;
    Log::Warning("Navigation: agent \"{0}\" is not close enough to the navigation mesh", agent.Owner().name);
}

// The world pointer is set first because Attach needs it. An agent that finds no mesh stays
// registered, and OnMeshChanged can attach it later.
void NavAgentCore::Enable(NavWorld& w) {
    world = &w;
    w.RegisterAgent(this);
    // The transform sits baseOffset above the mesh point: at height 1.5 with an offset of 0.5, the
    // search starts at 1.0.
    const Vector3 base = agent.GetTransform().Position() - Vector3::up * agent.baseOffset;
    if (Attach(base))
        WriteTransform(0.0f);
    else
        WarnOffMesh();
}

void NavAgentCore::Disable() {
    if (world) world->UnregisterAgent(this);
    world = nullptr;
    crossing = Crossing{};
    hasPath = hasDestination = false;
    plan.Clear();
    status = NavMeshPathStatus::Invalid;
    onMesh = written = false;
    velocity = Vector3::zero;
}

// Unlike Disable, this does not unregister, as the world itself is going away. The requested
// destination is kept.
void NavAgentCore::OnWorldGone() {
    world = nullptr;
    crossing = Crossing{};
    hasPath = onMesh = written = false;
    velocity = Vector3::zero;
}

// On failure only onMesh changes. On success any crossing and velocity are dropped, but hasPath
// survives, so Reseat can tell that a replan is due.
bool NavAgentCore::Attach(const Vector3& base) {
    if (!world) return false;
    RefreshFilter();
    NavPolyRef ref = 0;
    Vector3 p;
    if (!world->FindNearest(base, world->query.attachExtents, *filter, ref, p)) {
        onMesh = false;
        return false;
    }
    position = p;
    corridor->reset(ref, NavFloat3(p));
    onMesh = true;
    velocity = Vector3::zero;
    crossing = Crossing{};
    warned = false;
    return true;
}

bool NavAgentCore::SetDestination(const Vector3& target) {
    if (!world) return false;
    RefreshFilter();
    NavPolyRef ref = 0;
    Vector3 p;
    if (!world->ProjectDestination(target, *filter, ref, p)) {
        ResetPath();
        return false;
    }
    // The asked point is kept beside its projection, because Replan projects it afresh on the mesh
    // as it is then.
    requested = target;
    destination = p;
    hasDestination = true;
    if (crossing.active) {
        // Planned from the landing point.
        hasPath = true;
        return true;
    }
    if (!onMesh) {
        WarnOffMesh();
        hasPath = false;
        return false;
    }
    // Same target polygon, same mesh and links: keep the corridor and move its end.
    if (hasPath && ref == plan.targetRef && plan.meshVersion == world->MeshVersion() && !PlanStale() &&
        (plan.status == NavMeshPathStatus::Complete || plan.linkTopology == world->LinkTopology())) {
        if (plan.status == NavMeshPathStatus::Complete) {
            plan.target = p;
            plan.Segment(plan.count - 1).end = p;
            // With a single segment the corridor ends at the destination, so its end moves too.
            // With several it ends at a link, which has not moved.
            if (plan.count == 1) corridor->moveTargetPosition(NavFloat3(p), world->navQuery, filter.get());
        }
        return true;
    }
    return Replan();
}

// Rebuilds the plan from the current position to the requested point and loads its first segment
// into the corridor. Every failure clears hasPath but keeps hasDestination, so a later mesh change
// can try again if the agent is off the mesh.
bool NavAgentCore::Replan() {
    if (!world || !onMesh || !hasDestination) {
        hasPath = false;
        return false;
    }
    RefreshFilter();
    NavPolyRef targetRef = 0;
    Vector3 target;
    if (!world->ProjectDestination(requested, *filter, targetRef, target)) {
        hasPath = false;
        status = NavMeshPathStatus::Invalid;
        return false;
    }
    destination = target;
    NavPolyRef start = corridor->getFirstPoly();
    // A polygon whose tile was replaced cannot start a search, so the agent is attached again
    // first, which also zeroes its velocity.
    if (!start || !world->mesh->isValidPolyRef(start)) {
        if (!Attach(position)) {
            hasPath = false;
            WarnOffMesh();
            return false;
        }
        start = corridor->getFirstPoly();
    }
    status = world->Plan(start, position, targetRef, target, *filter, plan);
    if (status == NavMeshPathStatus::Invalid) {
        hasPath = false;
        corridor->reset(start, NavFloat3(position));
        return false;
    }
    const NavPlanSegment& first = plan.Segment(0);
    // The corridor was created with kNavSearchNodes + 2 slots, so this cap keeps the path below
    // its capacity.
    const int count = std::min(static_cast<int>(first.polys.size()), kNavSearchNodes);
    // Reset sets the corridor's position; setCorridor then replaces only its target and polygons,
    // so the order matters.
    corridor->reset(first.polys[0], NavFloat3(position));
    corridor->setCorridor(NavFloat3(first.end), first.polys.data(), count);
    hasPath = true;
    return true;
}

void NavAgentCore::ResetPath() {
    hasPath = hasDestination = false;
    plan.Clear();
    status = NavMeshPathStatus::Invalid;
    // During a crossing the corridor is left alone, since landing resets it anyway.
    if (onMesh && !crossing.active && corridor->getFirstPoly()) corridor->reset(corridor->getFirstPoly(), NavFloat3(position));
}

// The mesh search comes before any change, so a failed warp leaves position, path and crossing as
// they were. A successful one drops the destination too.
bool NavAgentCore::Warp(const Vector3& target) {
    if (!world) return false;
    RefreshFilter();
    NavPolyRef ref = 0;
    Vector3 p;
    if (!world->FindNearest(target, world->query.attachExtents, *filter, ref, p)) return false;
    crossing = Crossing{};
    ResetPath();
    position = p;
    corridor->reset(ref, NavFloat3(p));
    onMesh = true;
    velocity = Vector3::zero;
    warned = false;
    WriteTransform(0.0f);
    return true;
}

bool NavAgentCore::PlanStale() const {
    if (!world) return false;
    // With more than one segment, the first ends at a link; a changed version means that link is
    // no longer as planned.
    if (plan.count > 1 && world->LinkVersion(plan.Segment(0).link) != plan.Segment(0).linkVersion) return true;
    // A partial plan may be completed by a new link, so any change in link topology makes it worth
    // planning again.
    return plan.status == NavMeshPathStatus::Partial && plan.linkTopology != world->LinkTopology();
}

void NavAgentCore::Update(float dt) {
    // Written as a negated comparison so that a NaN step is rejected along with zero and negative
    // ones.
    if (!world || !(dt > 0.0f)) return;
    SyncFromTransform();
    if (crossing.active) {
        UpdateCrossing(dt);
        WriteTransform(dt);
        return;
    }
    if (!onMesh) return;
    RefreshFilter();
    if (hasPath && PlanStale()) Replan();
    if (hasPath)
        Steer(dt);
    else
        velocity = Vector3::zero;
    WriteTransform(dt);
}

void NavAgentCore::Steer(float dt) {
    float cv[kMaxCorners * 3];
    unsigned char cf[kMaxCorners];
    dtPolyRef cp[kMaxCorners];
    const int n = corridor->findCorners(cv, cf, cp, kMaxCorners, world->navQuery, filter.get());
    const bool last = plan.count <= 1;
    // No corners left means the agent is already at the end. Otherwise the end is in view only if
    // the last corner returned carries the end flag, as the look-ahead stops at kMaxCorners.
    const bool endVisible = n == 0 || (cf[n - 1] & DT_STRAIGHTPATH_END) != 0;
    float along = 0.0f;
    Vector3 prev = position;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = ToVector3(cv + i * 3);
        along += Vector3::Distance(prev, c);
        prev = c;
    }
    if (endVisible) {
        // Stopping distance applies only to the final segment; a link start has to be reached
        // within kLinkReach.
        if (last && along <= std::max(agent.stoppingDistance, kArriveDistance)) {
            Arrive();
            return;
        }
        if (!last && along <= kLinkReach) {
            StartCrossing();
            return;
        }
    }
    if (n > 0)
        corridor->optimizePathVisibility(cv + std::min(1, n - 1) * 3, 30.0f * agent.radius, world->navQuery,
                                         filter.get());

    Vector3 desired = Vector3::zero;
    const Vector3 toCorner = n > 0 ? Flat(ToVector3(cv) - position) : Vector3::zero;
    const float cornerDist = toCorner.Magnitude();
    if (!agent.stopped && cornerDist > 1e-5f) {
        float s = agent.speed;
        // From v² = 2ad: with acceleration 8 and 0.25 m left before the stopping distance, speed
        // is capped at 2. The clamp at 0 keeps the root real inside that distance.
        if (last && agent.autoBraking && endVisible)
            s = std::min(s, std::sqrt(2.0f * agent.acceleration * std::max(0.0f, along - agent.stoppingDistance)));
        desired = toCorner * (s / cornerDist);
    }
    // A stopped agent has zero desired velocity, so it slows at the same limited rate:
    // acceleration 8 over 0.02 s changes speed by at most 0.16.
    velocity = Vector3::MoveTowards(velocity, desired, agent.acceleration * dt);
    Vector3 step = velocity * dt;
    // When the only corner is the end, a longer step is cut to land on it: 0.3 m of travel with
    // 0.1 m left moves 0.1 m.
    if (n == 1 && endVisible && step.Magnitude() > cornerDist) step = toCorner;
    if (step.SqrMagnitude() <= 0.0f) return;
    const Vector3 target = position + step;
    corridor->movePosition(NavFloat3(target), world->navQuery, filter.get());
    // Read back from the corridor, because the move is constrained to the mesh surface and may
    // stop short of the target.
    position = ToVector3(corridor->getPos());
}

// Ends following only; the destination, plan and status stay readable.
void NavAgentCore::Arrive() {
    hasPath = false;
    velocity = Vector3::zero;
    if (corridor->getFirstPoly()) corridor->reset(corridor->getFirstPoly(), NavFloat3(position));
}

void NavAgentCore::StartCrossing() {
    const NavPlanSegment& s = plan.Segment(0);
    const OffMeshLinkData d = world->GetLinkData(s.link, s.reverse);
    // The link may have changed since planning, so it is checked again on arrival and a new route
    // is sought if it cannot be used.
    if (!d.valid || !d.activated || !d.connected) {
        Replan();
        return;
    }
    crossing = Crossing{true, s.link, s.reverse, position, d.endPos, d};
    // With manual traversal the agent waits here until CompleteLink is called.
    if (!agent.autoTraverseOffMeshLink) velocity = Vector3::zero;
}

void NavAgentCore::UpdateCrossing(float dt) {
    // The landing follows the link's end; its start may leave the mesh (a link starting at the agent itself).
    const OffMeshLinkData d = world->GetLinkData(crossing.link, crossing.reverse);
    if (d.valid) crossing.data = d;
    world->LinkLanding(crossing.link, crossing.reverse, crossing.to);
    if (!agent.autoTraverseOffMeshLink) {
        velocity = Vector3::zero;
        return;
    }
    const Vector3 delta = crossing.to - crossing.pos;
    const float dist = delta.Magnitude();
    const float stepLen = agent.speed * dt;
    // A zero distance also ends here, so with a non-negative speed the division below never
    // divides by zero.
    if (stepLen >= dist) {
        crossing.pos = crossing.to;
        position = crossing.pos;
        Land();
        return;
    }
    velocity = delta * (agent.speed / dist);
    crossing.pos += velocity * dt;
    position = crossing.pos;
}

void NavAgentCore::CompleteLink() {
    if (!crossing.active || !world) return;
    Land();
    WriteTransform(0.0f);
}

void NavAgentCore::Land() {
    // Copied out first, because clearing the crossing wipes its landing point.
    const Vector3 target = crossing.to;
    crossing = Crossing{};
    // Without mesh near the landing, the agent still ends up at the link's end.
    if (!Reseat(target)) position = target;
}

bool NavAgentCore::Reseat(const Vector3& point) {
    if (!Attach(point)) {
        hasPath = false;
        velocity = Vector3::zero;
        WarnOffMesh();
        return false;
    }
    if (hasPath) Replan();
    return true;
}

void NavAgentCore::SyncFromTransform() {
    if (!written) return;
    const Vector3 now = agent.GetTransform().Position();
    // The limit is squared, so it equals 1 mm: a drift of 0.5 mm is ignored and one of 2 mm counts
    // as a move.
    if ((now - lastWritten).SqrMagnitude() <= kOutsideMoveSq) return;
    lastWritten = now;
    const Vector3 base = now - Vector3::up * agent.baseOffset;
    if (crossing.active) {
        // A transform moved from outside during a crossing becomes the crossing point without
        // touching the mesh, which lets other code animate a manual traversal.
        crossing.pos = base;
        position = base;
        return;
    }
    // Off the mesh there is no written position to compare with, so syncing pauses until the next
    // WriteTransform.
    if (!Reseat(base)) written = false;
}

void NavAgentCore::WriteTransform(float dt) {
    Transform& t = agent.GetTransform();
    t.SetPosition(position + Vector3::up * agent.baseOffset);
    if (agent.updateRotation && dt > 0.0f) {
        const Vector3 h = Flat(velocity);
        // Below 0.01 m/s horizontally the heading is too weak to turn toward, so the rotation is
        // kept.
        if (h.SqrMagnitude() > 1e-4f)
            t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(h), agent.angularSpeed * dt));
    }
    // Read back rather than reused, so a small difference in what the transform reports is not
    // taken for an outside move.
    lastWritten = t.Position();
    written = true;
}

void NavAgentCore::OnMeshChanged() {
    // A crossing agent is left alone, as landing attaches it to the current mesh and replans.
    if (!world || crossing.active) return;
    if (!onMesh) {
        if (agent.IsActiveAndEnabled() && Attach(agent.GetTransform().Position() - Vector3::up * agent.baseOffset)) {
            WriteTransform(0.0f);
            if (hasDestination) Replan();
        }
        return;
    }
    // A polygon ref outlives its tile only as a stale ref, so a valid one is still under the agent.
    const NavPolyRef first = corridor->getFirstPoly();
    if (!first || !world->mesh->isValidPolyRef(first))
        Reseat(position);
    else if (hasPath)
        Replan();
}

OffMeshLinkData NavAgentCore::CurrentLink() const {
    if (!crossing.active) return {};
    const OffMeshLinkData d = world ? world->GetLinkData(crossing.link, crossing.reverse) : OffMeshLinkData{};
    // If the link is gone, the copy taken while crossing still describes it.
    return d.valid ? d : crossing.data;
}

OffMeshLinkData NavAgentCore::NextLink() const {
    if (!world || !hasPath) return {};
    // While crossing, segment 0's link is the one in use, so the next is segment 1's. A plan of
    // two segments has one link and therefore no next one during its crossing.
    const int index = crossing.active ? 1 : 0;
    if (plan.count <= index + 1) return {};
    const NavPlanSegment& s = plan.Segment(index);
    return world->GetLinkData(s.link, s.reverse);
}

void NavAgentCore::Corners(std::vector<Vector3>& out) const {
    out.clear();
    if (!world || !hasPath) return;
    int next = 1;
    if (crossing.active) {
        out.push_back(position);
        out.push_back(crossing.to);
        next = plan.count > 1 ? 1 : plan.count;
    } else {
        // Uses the live corridor, which has been trimmed as the agent moved, rather than the first
        // segment as planned.
        world->AppendStraightPath(position, ToVector3(corridor->getTarget()), corridor->getPath(),
                                  corridor->getPathCount(), out);
    }
    for (int k = next; k < plan.count; ++k) {
        const NavPlanSegment& s = plan.Segment(k);
        world->AppendStraightPath(s.start, s.end, s.polys.data(), static_cast<int>(s.polys.size()), out);
    }
}

float NavAgentCore::RemainingDistance() const {
    // Reuses one buffer across calls. Link spans count as straight lines, and fewer than two
    // corners give 0.
    Corners(scratch);
    float total = 0.0f;
    for (size_t i = 1; i < scratch.size(); ++i) total += Vector3::Distance(scratch[i - 1], scratch[i]);
    return total;
}

Vector3 NavAgentCore::SteeringTarget() const {
    if (!world || !hasPath) return position;
    if (crossing.active) return crossing.to;
    float cv[3];
    unsigned char cf = 0;
    dtPolyRef cp = 0;
    const int n = corridor->findCorners(cv, &cf, &cp, 1, world->navQuery, filter.get());
    return n > 0 ? ToVector3(cv) : position;
}

bool NavAgentCore::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    path.Clear();
    if (!world || !onMesh || crossing.active) return false;
    RefreshFilter();
    NavPolyRef targetRef = 0;
    Vector3 p;
    if (!world->ProjectDestination(target, *filter, targetRef, p)) return false;
    // Plans into the world's shared scratch plan, so the agent's own route is untouched; the
    // corners must be copied out before anything plans into it again.
    NavPlan& scratchPlan = world->scratchPlan;
    const NavMeshPathStatus s = world->Plan(corridor->getFirstPoly(), position, targetRef, p, *filter, scratchPlan);
    if (s == NavMeshPathStatus::Invalid) return false;
    const NavPlanSegment& first = scratchPlan.Segment(0);
    world->PlanCorners(scratchPlan, 0, position, first.polys.data(), static_cast<int>(first.polys.size()), path.corners);
    path.status = s;
    return true;
}

}  // namespace engine
