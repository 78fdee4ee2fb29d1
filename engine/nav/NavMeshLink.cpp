/*
 * Mirrors the component into the scene's NavWorld. OnEnable registers the link and keeps the world
 * and id that later calls go through; OnDisable or the loss of the world clears both. While they
 * are clear, the setters change only the fields, which the next OnEnable hands over.
 */
#include "engine/nav/NavMeshLink.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

NavMeshLink::NavMeshLink() = default;
NavMeshLink::NavMeshLink(const NavMeshLink& other) = default;
NavMeshLink::~NavMeshLink() {
    // After OnDisable the world is null, so the link is not removed twice.
    if (*world) (*world)->RemoveLink(*id);
}

Vector3 NavMeshLink::StartPosition() const {
    if (Transform* t = startTransform.Get()) return t->Position();
    return GetTransform().TransformPoint(startPoint);
}

Vector3 NavMeshLink::EndPosition() const {
    if (Transform* t = endTransform.Get()) return t->Position();
    return GetTransform().TransformPoint(endPoint);
}

void NavMeshLink::OnEnable() {
    NavWorld& w = Owner().GetScene()->GetOrAddSystem<NavWorld>();
    *world = &w;
    NavMeshLinkParams p;
    // Also recorded as the last known ends, so Update compares against what the world was given.
    p.start = *lastStart = StartPosition();
    p.end = *lastEnd = EndPosition();
    p.bidirectional = bidirectional;
    p.activated = activated;
    // The component passes costModifier and area only here; a change made while enabled waits for
    // the next enable.
    p.costModifier = costModifier;
    p.area = area;
    p.owner = this;
    *id = w.AddLink(p);
}

// Picks up transforms that moved between enabling and the first frame.
void NavMeshLink::Start() { UpdatePositions(); }

void NavMeshLink::Update() {
    if (!autoUpdatePositions) return;
    // Spares the world an UpdateLink in frames where neither end moved.
    if (StartPosition() == *lastStart && EndPosition() == *lastEnd) return;
    UpdatePositions();
}

void NavMeshLink::OnDisable() {
    if (*world) (*world)->RemoveLink(*id);
    *world = nullptr;
    *id = NavMeshLinkId{};
}

void NavMeshLink::OnWorldGone(NavWorld& gone) {
    // Forgets the handle without calling RemoveLink, and ignores a world this link is not
    // registered with.
    if (*world != &gone) return;
    *world = nullptr;
    *id = NavMeshLinkId{};
}

void NavMeshLink::UpdatePositions() {
    *lastStart = StartPosition();
    *lastEnd = EndPosition();
    if (*world) (*world)->UpdateLink(*id, *lastStart, *lastEnd);
}

void NavMeshLink::SetBidirectional(bool value) {
    bidirectional = value;
    if (*world) (*world)->SetLinkBidirectional(*id, value);
}

void NavMeshLink::SetActivated(bool value) {
    activated = value;
    if (*world) (*world)->SetLinkActivated(*id, value);
}

OffMeshLinkData NavMeshLink::Data() const { return *world ? (*world)->GetLinkData(*id) : OffMeshLinkData{}; }

}  // namespace engine
