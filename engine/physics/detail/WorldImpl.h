#pragma once
// The physics world of one scene, over a Bullet dynamics world (internal to engine/physics; PhysicsWorld is the
// public face). It owns every Bullet object. Components register while enabled and keep a pointer to their
// state; the world clears those pointers when it goes away first.
//
// Each step: structural changes are applied (Flush), transforms are read (teleports, kinematic moves, layer and
// hierarchy changes), wheels and springs push, Bullet steps once, dynamic poses are written back, and the
// contacts are compared with the previous step's to send trigger and collision messages.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BodyState.h"
#include "engine/physics/detail/ColliderState.h"
#include "engine/physics/detail/JointState.h"

namespace engine {
class CharacterController;
class Component;
class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
class Scene;
class SceneObject;
class WheelCollider;
struct ControllerColliderHit;
enum class CollisionFlags : uint32_t;
}

namespace engine::detail {

/// Filters of a query.
struct QueryFilter {
    uint32_t layerMask = 0xffffffffu;
    bool triggers = true;
    const BodyState* skipBody = nullptr;         ///< colliders of this body are not reported
    const ColliderState* skipCollider = nullptr;
    const ColliderState* pairWith = nullptr;     ///< only colliders this one may touch (PairAllowed)
};

class WorldImpl {
public:
    WorldImpl(PhysicsWorld& owner, Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    /// Every live world (normally one).
    static const std::vector<WorldImpl*>& All();

    // Registration (components call these from OnEnable/OnDisable and their destructors).
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Joint& j);
    void Remove(Joint& j);
    void ShapeChanged(ColliderState& s);
    void TriggerChanged(ColliderState& s);
    void BodyChanged(BodyState& b);
    /// Drag, gravity, freezes or collision detection changed: no rebuild needed.
    void BodySettingsChanged(BodyState& b);
    /// World box around a collider's shape as simulated.
    bool ShapeBounds(ColliderState& s, Vector3& min, Vector3& max);
    void JointChanged(JointState& j);
    /// Drops the contacts of these objects so filter changes apply at the next step.
    void RefilterCollider(ColliderState& s);
    void RefilterBody(BodyState& b);
    void RefilterAll();

    /// Appends every registered component (bodies, colliders, joints) to `out`.
    void CollectRegistered(std::vector<Ref<Component>>& out) const;

    /// Applies pending structural changes (rebuilds, bake hand-overs).
    void Flush();
    /// Reads transforms into the world (teleports and kinematic targets).
    void SyncTransforms();
    /// One physics step of `dt` seconds, messages included.
    void Step(float dt);

    // Body access for the components. Each of these first applies the body's pending rebuild (Settle), so that it
    // acts on the body as the next step will simulate it.
    /// Applies pending structural changes when `b` (or one of its colliders) has any.
    void Settle(BodyState& b);
    void ApplyVelocity(BodyState& b, const Vector3& v, const Vector3& w, bool setLinear, bool setAngular);
    void Push(BodyState& b, const Vector3& force, const Vector3* worldPoint, bool torque, int mode);
    void Teleport(BodyState& b);
    void WakeUp(BodyState& b);

    // Queries. Results come in creation order where there are several.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f, RaycastHit& hit);
    void RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const QueryFilter& f,
                    std::vector<RaycastHit>& out);
    void OverlapSphere(const Vector3& center, float radius, const QueryFilter& f, std::vector<Collider*>& out);
    void OverlapBox(const Vector3& center, const Vector3& half, const Quaternion& rot, const QueryFilter& f,
                    std::vector<Collider*>& out);

    // Character controllers.
    CollisionFlags MoveController(CharacterController& cc, const Vector3& motion);

    // Joints.
    float HingeAngle(const JointState& j) const;
    float HingeSpeed(const JointState& j) const;

    // Introspection for tests.
    int BodyCount() const { return static_cast<int>(bodies.size()); }
    int ColliderCount() const { return static_cast<int>(colliders.size()); }
    int ObjectCount() const { return world->getNumCollisionObjects(); }
    btDiscreteDynamicsWorld& Bt() { return *world; }
    /// Whether two registered colliders may touch under the current rules.
    bool PairAllowed(const ColliderState& a, const ColliderState& b) const;
    /// The collider of a collision object, given the child index a contact or query reported.
    static ColliderState* ColliderOf(const btCollisionObject* o, int childIndex);
    Scene& GetScene() const { return *scene; }

private:
    friend struct WorldFilter;

    // Registration helpers.
    BodyState* FindBody(const SceneObject& o) const;
    void Attach(ColliderState& s, BodyState* body);
    void QueueCollider(ColliderState& s);
    void QueueBody(BodyState& b);
    void Reattach(const SceneObject& root);

    // Flush helpers.
    void BuildShape(ColliderState& s);
    void PlaceCollider(ColliderState& s);
    void RemoveObject(ColliderState& s);
    void RebuildBody(BodyState& b);
    void RemoveCore(BodyState& b);
    void ConfigureCore(BodyState& b);
    void BuildJoint(JointState& j);
    void ReleaseConstraint(JointState& j);
    void WakeAround(const btVector3& min, const btVector3& max);

    // Step helpers.
    void Poll();
    void PreStep(float dt);
    void WriteBack();
    void Vehicles(float dt);
    void Springs(float dt);
    void CheckBrokenJoints(float dt);
    void CollectContacts();
    void DiffAndDispatch();

    btTransform CoreTransform(const BodyState& b) const;
    uint64_t ChainKey(const SceneObject& o) const;

    PhysicsWorld* owner;
    Scene* scene;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<JointState>> joints;
    std::vector<ColliderState*> dirtyColliders;
    std::vector<BodyState*> dirtyBodies;
    std::vector<ColliderState*> waiting;                       // colliders waiting for a running bake
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes a compound may still use until the flush
    std::vector<std::shared_ptr<const BakedMesh>> graveBakes;
    std::vector<BodyState*> deep;                              // scratch: bodies below other objects
    bool jointsDirty = false;
    bool waitingForBakes = false;
    uint64_t matrixVersion = 0;
    Vector3 gravity;

    // Contacts of the current and the previous step.
    struct Touch {
        uint64_t lo, hi;
        bool trigger;
        ColliderState* a;       // serial lo
        ColliderState* b;       // serial hi
        uint32_t first, count;  // into contactsA (as seen from a)
        uint32_t order;         // collection order, for a stable sort without a buffer
        Vector3 impulseOnA;
    };
    struct Pair {
        uint64_t lo, hi;
        bool trigger;
        Ref<Collider> a, b;
        Ref<SceneObject> aBody, bBody;  // objects of their bodies when those differ from the colliders' objects
    };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Message {
        Phase phase;
        bool trigger;
        Ref<Collider> a, b;
        Ref<SceneObject> aBody, bBody;
        uint32_t first, count;
        Vector3 relativeOnA;  // b's velocity minus a's
        Vector3 impulseOnA;
    };
    std::vector<ContactPoint> contactsA;
    std::vector<ContactPoint> merged;
    std::vector<Touch> touches;
    std::vector<Pair> pairs;
    std::vector<Pair> nextPairs;
    std::vector<Message> messages;
    std::vector<ContactPoint> scratchContacts;
    std::vector<Ref<Component>> scratchTargets;
    bool dispatching = false;

    void Deliver(const Message& m, bool sideA);
};

}  // namespace engine::detail
