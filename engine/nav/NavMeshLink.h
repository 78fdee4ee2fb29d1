#pragma once
// An off-mesh link as a component: joins the mesh near its start to the mesh near its end, so agents can cross
// gaps, drops and climbs the mesh itself does not connect (any height). Added at run time like any component.
// The ends are its start and end transforms (or, when one is none, this object's transform plus the local
// offset), read when the link is enabled, at its first frame, by UpdatePositions, and every frame while
// autoUpdatePositions is set. Disabling removes it from the world.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshLinkId.h"
#include "engine/nav/OffMeshLinkData.h"

namespace engine {

class NavWorld;

/// A run-time off-mesh link.
class NavMeshLink : public Behaviour<NavMeshLink> {
public:
    NavMeshLink();
    NavMeshLink(const NavMeshLink& other);
    ~NavMeshLink() override;

    Ref<Transform> startTransform;        ///< start of the link (none: this object plus startPoint)
    Ref<Transform> endTransform;          ///< end of the link (none: this object plus endPoint)
    Vector3 startPoint = Vector3::zero;   ///< metres, local offset used without a start transform
    Vector3 endPoint = Vector3::zero;     ///< metres, local offset used without an end transform
    bool autoUpdatePositions = false;     ///< re-read the ends every frame when they moved
    float costModifier = -1.0f;           ///< cost per metre of crossing; below 0 uses the area's cost
    int area = 0;                         ///< area of the link

    /// Agents may also cross from end to start.
    bool Bidirectional() const { return bidirectional; }
    void SetBidirectional(bool value);
    /// Agents may use the link.
    bool Activated() const { return activated; }
    void SetActivated(bool value);

    /// Re-reads the ends now and re-aims the link (agents planning through it replan; one crossing re-aims).
    void UpdatePositions();
    /// The link's handle in its world (unset while disabled).
    NavMeshLinkId Id() const { return *id; }
    /// The link as the world sees it, crossing forward.
    OffMeshLinkData Data() const;
    /// True while both ends lie on the mesh.
    bool IsConnected() const { return Data().connected; }
    /// Current world positions of the ends (before snapping to the mesh).
    Vector3 StartPosition() const;
    Vector3 EndPosition() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    void OnWorldGone(NavWorld& gone);

    bool bidirectional = true;
    bool activated = true;
    RuntimeOnly<NavMeshLinkId> id;
    RuntimeOnly<NavWorld*> world;
    RuntimeOnly<Vector3> lastStart;
    RuntimeOnly<Vector3> lastEnd;
};

}  // namespace engine
