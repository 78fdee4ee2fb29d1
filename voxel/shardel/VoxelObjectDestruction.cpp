// Removal: the hit test, the four removal types, their fragments and cubes, and the end of every removal.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "voxel/shardel/FragmentBuilder.h"
#include "voxel/shardel/FragmentsAmountController.h"
#include "voxel/shardel/LayersIncludeExcludeForFragments.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/ObjectDestruction.h"
#include "voxel/shardel/RandomNeighbour.h"
#include "voxel/shardel/ShardelHooks.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelStruct.h"

namespace Shardel {

namespace {

// Lowers the object's count of running removals when the removal routine ends, on every way out.
struct RunningRemoval {
    // Held as a Ref because the object may be gone by the time the routine's frame is destroyed;
    // the destructor then has no count to lower.
    engine::Ref<VoxelObject> object;
    // The count rises as soon as the guard is built and stays up across every wait of the routine
    // that holds it. Update starts a collapse search only at zero, so the grid is not copied
    // halfway through a removal.
    explicit RunningRemoval(VoxelObject* o) : object(o) { ++o->destructionCount; }
    RunningRemoval(const RunningRemoval&) = delete;
    RunningRemoval& operator=(const RunningRemoval&) = delete;
    ~RunningRemoval() {
        if (VoxelObject* o = object.Get()) --o->destructionCount;
    }
};

// Clears the object's selection field when the selection it names ends.
struct RunningSelection {
    engine::Ref<VoxelObject> object;
    // This guard owns the builder, while the object's fragmentBuilder is only a raw pointer to it.
    // The field must therefore be cleared before the builder is freed.
    std::unique_ptr<FragmentBuilder> selection;
    explicit RunningSelection(VoxelObject* o) : object(o) {}
    RunningSelection(const RunningSelection&) = delete;
    RunningSelection& operator=(const RunningSelection&) = delete;
    ~RunningSelection() { Release(); }
    void Release() {
        // The field is cleared only while it still names this builder. ResetModel may have nulled
        // it in the meantime, and a later selection may have put its own builder there.
        if (VoxelObject* o = object.Get(); o && selection && o->fragmentBuilder == selection.get())
            o->fragmentBuilder = nullptr;
        selection.reset();
    }
};

// Effect colour when the strength asks for at least one voxel but none lies within reach.
constexpr engine::Color kNoVoxelColour(1, 0, 1, 1);

}  // namespace

// Exactly -1 means that the caller sets no reach of its own; any other value, zero included,
// replaces the configured distance.
float VoxelObject::Reach(float overrideMax) const {
    return overrideMax != -1 ? overrideMax : destructionGS->maxVoxelDistance;
}

void VoxelObject::AddDestruction(float strength, engine::Vector3 point, engine::Vector3 normal, float overrideMax) {
    if (destructible) ComputeCollision(strength, point, normal, overrideMax);
}

void VoxelObject::ComputeCollision(float relativeVel, engine::Vector3 point, engine::Vector3 normal, float overrideMax) {
    if (debug)
        engine::Log::Info("Destruction entering with strength: {0}, point: {1}, normal: {2}, overrideMax: {3}",
                          relativeVel, point, normal, overrideMax);
    // An object whose model never loaded has no grid to remove from.
    if (!loaded) return;
    // The threshold is strict: a strength equal to minCollisionMag removes nothing. The
    // destructible flag is not tested here, so each caller has to check it first.
    if (relativeVel > destructionGS->minCollisionMag) StartCoroutine(CreateDestruction(relativeVel, point, normal, overrideMax));
}

// Dry run of a hit, using the same voxel count and reach as the removal but changing nothing. It
// tests neither destructible nor minCollisionMag, so true does not promise that a real hit would
// remove something.
bool VoxelObject::VoxelInArea(float relativeVel, engine::Vector3 point, engine::Vector3, float overrideMax) {
    bool found = false;
    if (loaded) {
        const engine::Vector3 local = MeshSpace().InverseTransformPoint(point);
        const int n = static_cast<int>(std::floor(destructionGS->collisionStrength * relativeVel));
        // The count is tested first, so a hit too weak for one voxel skips the search. With
        // collisionStrength 0.5 and relativeVel 1.5 the product is 0.75, n is 0 and the answer is
        // false however close a voxel is.
        found = n >= 1 && GetNearestVoxel(local, Reach(overrideMax)) != -1;
    }
    engine::Log::Info(found ? "voxels found!" : "0 voxels found!");
    return found;
}

void VoxelObject::OnVoxelCollision(float force, engine::Vector3 point, engine::Vector3 normal, float scale) {
    // The scale is applied before the threshold test, so it decides whether a hit counts at all as
    // well as how much it removes.
    if (destructible) ComputeCollision(force * scale, point, normal, -1);
}

void VoxelObject::OnVoxelCollision(float force, const engine::Collision& contact, float scale) {
    // Only the first contact is used, so a collision without contacts has to be dropped before it
    // is indexed.
    if (!destructible || contact.contacts.empty()) return;
    ComputeCollision(force * scale, contact.contacts[0].point, contact.contacts[0].normal, -1);
}

void VoxelObject::OnVoxelCollision(const engine::Collision& contact, float scale) {
    if (!destructible || contact.contacts.empty()) return;
    ComputeCollision(contact.relativeVelocity.Magnitude() * scale, contact.contacts[0].point, contact.contacts[0].normal, -1);
}

// The point is in the mesh's local space, so callers convert world points first. The result is a
// voxel index, or -1 when nothing is in range.
int VoxelObject::GetNearestVoxel(engine::Vector3 point, float maxDistance) {
    return search.Nearest(data, point, maxDistance);
}

int VoxelObject::GetRandomNeighboar(int voxel) {
    // The filter turns down pure green voxels, the ones the nanite effect has marked for its own
    // removal. GetRandomNeighboarForNanites accepts them.
    return RandomNeighbour(data, voxel, [](const Voxel& v) { return !IsPureGreen(v); });
}

engine::Routine VoxelObject::CreateDestruction(float relativeVel, engine::Vector3 point, engine::Vector3 normal,
                                               float overrideMax) {
    // Has to come before the first wait: the tail compares the count with 1 to find out whether
    // this is the last removal running.
    RunningRemoval running(this);
    const std::vector<std::string>& clips = destructionSS->collisionClip;
    if (!clips.empty() && !turnOffTheSound) {
        const std::string& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
        ShardelHooks& hooks = ShardelHooks::Get();
        if (hooks.playSound && (!hooks.soundManagerPresent || hooks.soundManagerPresent()))
            hooks.playSound(clip, "Game", true, point,
                            true, engine::Mathf::Clamp(relativeVel / destructionSS->soundVolumeScale, 0.1f, 2.0f));
    }
    // The mute lasts for one removal: it is cleared here whether or not a sound was due.
    turnOffTheSound = false;
    engine::Ref<FragmentsAmountController> counter = engine::FindObjectOfType<FragmentsAmountController>();
    const float reach = Reach(overrideMax);

    switch (destructionType) {
        case DestructionType::PassiveVoxelRemoval:
        case DestructionType::ActiveVoxelRemoval: {
            const engine::Vector3 local = MeshSpace().InverseTransformPoint(point);
            // The strength buys whole voxels: relativeVel 5 with collisionStrength 0.5 gives 2.5,
            // so two voxels.
            const int n = static_cast<int>(std::floor(relativeVel * destructionGS->collisionStrength));
            engine::Color colour = kNoVoxelColour;
            for (int k = 0; k < n; ++k) {
                // The search starts from the same point on each pass and finds the next voxel
                // because the last one has been removed, so the hole grows outwards from the hit.
                const int v = GetNearestVoxel(local, reach);
                if (v == -1) break;
                colour = data[v].color;
                // The cube reads its cell and colour from the grid, so it is made before the voxel
                // is removed.
                if (destructionType == DestructionType::ActiveVoxelRemoval) ThrowCube(v, normal);
                RemoveVoxel(v);
            }
            if (delayRecalculation) co_await engine::NextFrame();
            if (particle && n > 0) SpawnEffect(point, normal, colour);
            break;
        }
        case DestructionType::FragmentationRemoval: {
            const engine::Vector3 local = MeshSpace().InverseTransformPoint(point);
            const int n = static_cast<int>(std::floor(relativeVel * destructionGS->collisionStrength));
            int removed = 0;
            // Each pass makes one piece by a walk: it starts at the voxel nearest the hit and
            // steps from the last one taken to a random neighbour. A dead end closes the piece
            // early, with fewer than size voxels.
            while (removed < n) {
                const int size = engine::Random::Range(destructionFNRS->minFragmentSize, destructionFNRS->maxFragmentSize);
                int v = GetNearestVoxel(local, reach);
                if (v == -1) break;
                std::vector<FragmentVoxel> piece;
                for (int m = 0; m < size; ++m) {
                    if (m >= 1) {
                        v = GetRandomNeighboar(v);
                        if (v == -1) break;
                    }
                    // Cell and voxel data are copied before the removal, since the fragment is
                    // built from this copy later, possibly a frame on.
                    piece.push_back(FragmentVoxel::FromGrid(data.Cell(v), data[v]));
                    RemoveVoxel(v);
                }
                if (delayRecalculation) co_await engine::NextFrame();
                const int count = static_cast<int>(piece.size());
                const std::string& tag = Owner().tag;
                // Tested again for each piece, because the number of live fragments changes as
                // pieces are made. Above the cap the voxels are still removed, only no object is
                // made for them. Without a counter in the scene there is no cap.
                const bool capped = counter && tag != "block" && tag != "car_block" &&
                                    counter->LiveCount() >= counter->max_number_of_fragments;
                if (count > 0 && !capped) MakeFragment(std::move(piece), normal);
                // The extra one per piece makes the loop advance even on an empty piece. With n =
                // 10 and pieces of 4, removed goes 5, 10 and the loop ends after two pieces, 8
                // voxels in all.
                removed += count + 1;
            }
            NotifyOwner();
            break;
        }
        case DestructionType::PreCalculatedFragments: {
            const float budget = relativeVel * destructionGS->collisionStrength;
            if (destructionPFS->useJobFragmentation) {
                // The budget is divided by the mean sphere radius: a budget of 12 with radii 1 and
                // 3 gives 12 / 2 = 6.
                const int count = static_cast<int>(
                    std::floor(budget / ((destructionPFS->fragSphereRadiusMax + destructionPFS->fragSphereRadiusMin) * 0.5f)));
                if (count >= 1) {
                    // One selection runs at a time per object. A later hit waits up to ten frames
                    // for it, then gives up and leaves the routine without the events and re-mesh
                    // at the end; the guard still lowers the count.
                    for (int waited = 0; fragmentBuilder && waited < 10; ++waited) co_await engine::NextFrame();
                    if (fragmentBuilder) co_return;
                    std::vector<uint8_t> selectable(fragmentsT.size());
                    for (size_t s = 0; s < selectable.size(); ++s) selectable[s] = IsSelectable(static_cast<int>(s)) ? 1 : 0;
                    RunningSelection selection(this);
                    selection.selection = std::make_unique<FragmentBuilder>(fragmentsT, count, point, selectable);
                    // A non-null field is what makes other removals wait above, so it is set
                    // before this routine can yield.
                    fragmentBuilder = selection.selection.get();
                    if (delayRecalculation) co_await engine::NextFrame();
                    const std::vector<int> chosen = selection.selection->GetFragments();
                    selection.selection->Dispose();
                    for (int f : chosen) {
                        if (f < 0 || f >= static_cast<int>(fragmentsT.size())) break;
                        engine::Transform* t = fragmentsT[static_cast<size_t>(f)].Get();
                        // Checked again although the builder was given the flags: another removal
                        // may have released the piece during the wait. It also skips a slot listed
                        // twice, as the first release marks it.
                        if (!t || !IsSelectable(f)) continue;
                        // Both positions are in world space here, unlike the grid search. Squares
                        // are compared to avoid the root: a reach of 5 admits up to 25.
                        if ((t->Position() - point).SqrMagnitude() > reach * reach) continue;
                        ReleaseFragment(f, normal, true);
                    }
                    selection.Release();
                }
            } else {
                float sum = 0;
                const float target = std::floor(budget);
                // Releases the nearest piece again and again until the voxels released reach the
                // target. With a target of 20 and pieces of 8 the sum goes 8, 16, 24, so three
                // pieces go and the target is overshot.
                while (sum < target) {
                    int nearest = -1;
                    float best = 0;
                    for (int s = 0; s < static_cast<int>(fragmentsT.size()); ++s) {
                        engine::Transform* t = fragmentsT[static_cast<size_t>(s)].Get();
                        // A piece already active in the scene is not a candidate; ReleaseFragment
                        // is what activates and marks it, so the next pass moves on to another
                        // one.
                        if (!t || t->Owner().ActiveInHierarchy() || !IsSelectable(s)) continue;
                        const float d = (t->Position() - point).SqrMagnitude();
                        if (nearest < 0 || d < best) {
                            nearest = s;
                            best = d;
                        }
                    }
                    // If the nearest piece is out of reach, so are the rest.
                    if (nearest < 0 || best > reach * reach) break;
                    const auto* fragment = fragmentsT[static_cast<size_t>(nearest)]->Owner().GetComponent<VoxelFragment>();
                    sum += fragment ? static_cast<float>(fragment->fragment.size()) : 0.0f;
                    ReleaseFragment(nearest, normal, false);
                }
            }
            break;
        }
    }

    // Only a request: this removal is still counted, so Update acts on it once the last removal
    // has ended.
    if (collapse) needsCollapsing = true;
    if (!destroyDestructionPercentage) onDestruction.Invoke(point, relativeVel);
    if (destroyDestructionPercentage) {
        const int active = GetVoxelCount();
        // The share of voxels gone since the start: 150 left of 200 gives 1 - 0.75 = 0.25. An
        // object that began with no voxels reports 0 instead of dividing by zero.
        destructionPercentage =
            initialVoxelCount > 0 ? 1.0f - static_cast<float>(active) / static_cast<float>(initialVoxelCount) : 0.0f;
        onDestructionPercentage.Invoke(point, relativeVel, destructionPercentage);
    }
    if (!activeRb && destructionGS->physicsOnCollision) AddPhysicsToSelf();
    // A count of 1 means that no other removal is running, so a burst of overlapping hits leaves
    // the re-mesh to the last one.
    if (destructionCount == 1) {
        // The handle is copied and awaited so that the new re-mesh starts after the earlier one
        // has ended, not alongside it.
        const engine::RoutineHandle last = recalculationI;
        if (last) co_await last;
        recalculationI = StartCoroutine(CreateVoxelMesh(meshFiler, false));
    }
}

void VoxelObject::AddPhysicsToSelf() {
    // Callers test this flag before calling, so setting it here keeps a second body from being
    // added.
    activeRb = true;
    engine::SceneObject& child = MeshSpace().Owner();
    VoxelPhysics::SetMeshColliderConvex(child, true);
    VoxelPhysics::AddBody(child, OwnBody());
}

// False for a slot out of range, a transform that is gone, a missing VoxelFragment or a piece
// already released, so callers may pass an index without checking it.
bool VoxelObject::IsSelectable(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(fragmentsT.size())) return false;
    engine::Transform* t = fragmentsT[static_cast<size_t>(slot)].Get();
    if (!t) return false;
    const auto* fragment = t->Owner().GetComponent<VoxelFragment>();
    return fragment && !fragment->released;
}

void VoxelObject::ReleaseFragment(int slot, engine::Vector3 normal, bool countdown) {
    engine::Transform* t = fragmentsT[static_cast<size_t>(slot)].Get();
    if (!t) return;
    engine::SceneObject& object = t->Owner();
    auto* fragment = object.GetComponent<VoxelFragment>();
    if (!fragment) return;
    // The piece holds indices into this object's grid. Switching them off takes its cells out of
    // the body, and the re-mesh that ends CreateDestruction then draws the object without them.
    for (int index : fragment->fragment) SetVoxelActive(index, false);
    fragment->released = true;
    object.SetActive(true);
    // Detached so that the piece no longer follows the object; ResetModel puts it back under
    // fragmentParent.
    t->SetParent(nullptr, true);
    VoxelPhysics::AddImpulse(object, normal * destructionGS->collisionForce);
    VoxelPhysics::BodySettings body = PartBody(static_cast<int>(fragment->fragment.size()));
    body.setConstraints = true;
    body.constraints = constraints;
    body.setCollisionMode = true;
    body.collisionMode = collisionMode;
    VoxelPhysics::ApplyBodySettings(object, body);
    // Only the job-based selection asks for the countdown; pieces released by the nearest-first
    // loop get none from here.
    if (countdown) fragment->StartCountUntilDestroy();
}

void VoxelObject::ThrowCube(int voxel, engine::Vector3 normal) {
    engine::SceneObject* cube = engine::SceneObject::Create("Cube");
    const engine::Vector3Int cell = data.Cell(voxel);
    cube->transform.SetPositionAndRotation(MeshSpace().TransformPoint(engine::Vector3(cell)), FragmentRotation());
    cube->transform.SetLocalScale(engine::Vector3(objectScale, objectScale, objectScale));
    // The cube's shape is built once and shared as a source. Each thrown cube still needs its own
    // mesh, because its colour is stored per vertex.
    static const std::shared_ptr<engine::Mesh> unitCube = engine::Mesh::Cube();
    auto mesh = std::make_shared<engine::Mesh>("Cube");
    mesh->SetVertices(unitCube->Vertices());
    mesh->SetNormals(unitCube->Normals());
    mesh->SetUvs(unitCube->Uvs());
    mesh->SetTriangles(unitCube->Indices());
    mesh->SetColors(std::vector<engine::Color>(unitCube->Vertices().size(), data[voxel].color));
    mesh->RecalculateBounds();
    MeshChild::AddDrawing(*cube, material).mesh = std::move(mesh);
    VoxelPhysics::AddBoxCollider(*cube);
    VoxelPhysics::BodySettings body = PartBody(1);
    body.drag = 0;
    body.angularDrag = 0.05f;
    VoxelPhysics::AddBody(*cube, body);
    VoxelPhysics::AddImpulse(*cube, normal * destructionGS->collisionForce);
    // With delayed recalculation the cube stays hidden and is queued, so it does not appear while
    // the old mesh still shows the voxel in place.
    if (delayRecalculation) {
        cube->SetActive(false);
        activateOnRecalculation.emplace_back(cube);
    }
}

void VoxelObject::SpawnEffect(engine::Vector3 point, engine::Vector3 normal, engine::Color color) {
    // The effect is turned so that its up axis follows the surface normal.
    engine::SceneObject* effect =
        engine::Instantiate(*particle, point, engine::Quaternion::FromToRotation(engine::Vector3::up, normal));
    if (!effect) return;
    if (auto* system = effect->GetComponentInChildren<engine::ParticleSystem>(true)) system->startColor = color;
    engine::Destroy(effect, 1.0f);
}

void VoxelObject::MakeFragment(std::vector<FragmentVoxel> voxels, engine::Vector3 normal) {
    engine::SceneObject* object = engine::SceneObject::Create(Owner().name + " Fragment");
    // The object's origin is the minimum corner of its voxels, so this has to be worked out before
    // the list is moved into BuildObject; the same goes for the count below.
    object->transform.SetPositionAndRotation(MeshSpace().TransformPoint(GetMinV3(voxels)), FragmentRotation());
    object->transform.SetLocalScale(engine::Vector3(objectScale, objectScale, objectScale));
    // Registered with the counter whose live count caps later pieces in CreateDestruction.
    if (auto* counter = engine::FindObjectOfType<FragmentsAmountController>()) counter->fragments.emplace_back(object);
    const int count = static_cast<int>(voxels.size());
    // The origin is passed only for a resetable object; ResetModel picks the pieces to destroy by
    // their origin.
    object->AddComponent<VoxelStruct>()->BuildObject(std::move(voxels), material, allocator, delayRecalculation,
                                                      isResetable ? this : nullptr);
    VoxelPhysics::AddBody(*object, PartBody(count));
    auto* timer = object->AddComponent<ObjectDestruction>();
    const std::string& tag = Owner().tag;
    if (tag == "block" || tag == "ground")
        timer->time_until_destroy = engine::Random::Range(0.1f, 1.0f);
    else if (tag == "BigMob")
        timer->time_until_destroy = engine::Random::Range(0.9f, 1.3f);
    else
        timer->time_until_destroy = engine::Random::Range(5.0f, 10.0f);
    VoxelPhysics::AddImpulse(*object, normal * destructionGS->collisionForce);
    if (tag == "BigMob") {
        // The layer masks are looked for from the parent upwards, not on the object itself.
        // Without a parent or such a component the body keeps the layers it has.
        if (engine::Transform* parent = Owner().transform.Parent())
            if (auto* layers = parent->Owner().GetComponentInParent<LayersIncludeExcludeForFragments>(true))
                VoxelPhysics::SetBodyLayers(*object, layers->include_layer_mask, layers->exclude_layer_mask);
    }
    if (delayRecalculation) activateOnRecalculation.emplace_back(object);
}

}  // namespace Shardel
