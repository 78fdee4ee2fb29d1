/*
 * Computes world poses from local values and maintains the parent and child links. Only local
 * position, rotation and scale are stored: world getters walk up the parents on each call, and
 * world setters convert back into the parent's space. SetParent is the one place that changes the
 * parent link, and it tells the owning object afterwards so that scene and active state can
 * follow.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

void Transform::SetLocalRotation(const Quaternion& q) { localRotation = q.Normalized(); }

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::Position() const {
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation;
    // Each ancestor multiplies on the left, so the outermost rotation is applied last.
    for (const Transform* t = parent; t; t = t->parent) q = t->localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation = parent ? (Quaternion::Inverse(parent->Rotation()) * q).Normalized() : q.Normalized();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent; t; t = t->parent) s = Vector3::Scale(s, t->localScale);
    return s;
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // The offset from the pivot is turned and added back: pivot (1,0,0), position (3,0,0) and 180
    // degrees about y give (-1,0,0).
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
    // Compares a squared length, so targets nearer than 1e-6 give no usable direction and leave
    // the rotation alone.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // IsChildOf counts the transform itself, so this also refuses parenting to itself.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, since it is computed through the old
    // parent.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent) {
            Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale
            // cannot be divided out, so the world value is kept.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            localScale = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        } else {
            localScale = ws;
        }
    }
    // Runs last because it may raise callbacks, which should find the links and pose finished.
    owner->OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent) return owner->RootIndex();
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& c = parent->children;
    // The index counts positions after removal: in A B C D, moving A to 2 gives B C A D. Passing
    // the full count of 4 is clamped to 3, the end.
    std::erase(c, this);
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent ? parent->ChildCount() : 0); }

// Matches one direct child per path part, taking the first of equal names without going back to
// try another. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children)
            if (c->owner->name == part) { next = c; break; }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases from `children`, so the loop needs a copy.
    auto copy = children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
