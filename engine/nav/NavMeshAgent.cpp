/*
 * Forwards the component's calls to a NavAgentCore, which holds the path, velocity and link state.
 * The core is created on the first enable and kept through later disables, so each method has a
 * fallback for the time before it exists.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgentCore.h"
#include "engine/nav/NavWorld.h"

namespace engine {

// Defaulted here rather than in the header, where NavAgentCore is only declared and unique_ptr
// could not destroy it.
NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    // The agent joins its owner's scene, which need not be the active one, and adds the navigation
    // world if the scene has none.
    if (!*core) *core = std::make_unique<NavAgentCore>(*this);
    (*core)->Enable(Owner().GetScene()->GetOrAddSystem<NavWorld>());
}

void NavMeshAgent::OnDisable() {
    if (*core) (*core)->Disable();
}

void NavMeshAgent::Update() {
    if (*core) (*core)->Update(Time::DeltaTime());
}

bool NavMeshAgent::SetDestination(const Vector3& target) { return *core && (*core)->SetDestination(target); }

Vector3 NavMeshAgent::Destination() const { return *core ? (*core)->Destination() : Vector3::zero; }

bool NavMeshAgent::HasPath() const { return *core && (*core)->HasPath(); }

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return *core ? (*core)->Status() : NavMeshPathStatus::Invalid;
}

NavMeshPath NavMeshAgent::Path() const {
    NavMeshPath p;
    if (!*core) return p;
    (*core)->Corners(p.corners);
    p.status = (*core)->Status();
    return p;
}

Vector3 NavMeshAgent::SteeringTarget() const {
    return *core ? (*core)->SteeringTarget() : GetTransform().Position();
}

float NavMeshAgent::RemainingDistance() const { return *core ? (*core)->RemainingDistance() : 0.0f; }

void NavMeshAgent::ResetPath() {
    if (*core) (*core)->ResetPath();
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    if (!*core) {
        // Cleared so that a reused path does not keep its old corners after a false return.
        path.Clear();
        return false;
    }
    return (*core)->CalculatePath(target, path);
}

Vector3 NavMeshAgent::Velocity() const { return *core ? (*core)->Velocity() : Vector3::zero; }

void NavMeshAgent::SetVelocity(const Vector3& value) {
    if (*core) (*core)->SetVelocity(value);
}

bool NavMeshAgent::Warp(const Vector3& position) { return *core && (*core)->Warp(position); }

Vector3 NavMeshAgent::NextPosition() const {
    // Undoes the offset when no core exists: a transform at height 3 with baseOffset 1 gives 2.
    return *core ? (*core)->Position() : GetTransform().Position() - Vector3::up * baseOffset;
}

// The core outlives a disable, so its existence alone does not mean the agent is active.
bool NavMeshAgent::IsOnNavMesh() const { return *core && IsActiveAndEnabled() && (*core)->OnMesh(); }

bool NavMeshAgent::IsOnOffMeshLink() const { return *core && (*core)->OnLink(); }

OffMeshLinkData NavMeshAgent::CurrentOffMeshLinkData() const {
    return *core ? (*core)->CurrentLink() : OffMeshLinkData{};
}

OffMeshLinkData NavMeshAgent::NextOffMeshLinkData() const { return *core ? (*core)->NextLink() : OffMeshLinkData{}; }

void NavMeshAgent::CompleteOffMeshLink() {
    if (*core) (*core)->CompleteLink();
}

}  // namespace engine
