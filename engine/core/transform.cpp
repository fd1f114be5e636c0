/*
 * Keeps the hierarchy links and converts poses between local and world space. The stored pose is
 * local only; world values are computed on request by recursing up parent_, so they are never
 * stale but cost more with depth. World setters convert their argument into the parent's space and
 * end in the header's local setters, which bump s_changes. Reparenting must keep parent_, the
 * parent's children_ and the scene's root list in agreement before it refreshes the active state.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {

ENGINE_REGISTER(Transform) {}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Leaves the object in neither a child list nor the root list, so the caller has to place it again
// or be discarding it. Without a current runtime there is no root list to update.
void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else if (Runtime* rt = Runtime::TryCurrent()) {
        rt->scenes().RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
    ++s_changes;
    // The world pose and the old scene are read before the links change, because these getters
    // walk parent_.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        Scene* newScene = parent->gameObject()->scene();
        // A scene change has to reach the whole subtree, since every object stores its own scene_.
        if (newScene != oldScene)
            for (GameObject* o : go->Subtree(true)) o->scene_ = newScene;
    } else if (!go->IsTemplate() && oldScene) {
        // Templates and objects without a scene stay out of the root lists.
        Runtime::Current().scenes().AddRoot(oldScene, go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Divides out the new parent's scale per axis: world 2 under a parent of 4 gives local
        // 0.5. A zero parent axis keeps the world value instead of dividing by zero.
        auto safe = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    // With no parent to inherit from, belonging to a scene counts as an active parent.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : (go->scene() != nullptr);
    go->RefreshActive(parentActive);
}

// A transform without a parent reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    // The index counts positions after removal: moving A to 1 in [A, B, C] leaves [B, C], then
    // gives [B, A, C].
    std::erase(c, this);
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// Takes the first child matching each part and never backtracks, so of two children named "A" only
// the first is searched for "A/B". An empty part, as after a trailing slash, matches only a child
// with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// True for the transform itself, which SetParent's cycle check relies on; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies scales per axis and ignores the rotations between levels, so it is approximate under
// a rotated, unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    Vec3 local = localRotation_ * Vec3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then this level's translation, rotation and scale in that
// order. With localPosition x = 1, scale 2 and no rotation or parent, x = 5 becomes 4, then 2. A
// zero scale axis has no inverse and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    auto safe = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safe(unrotated.x, localScale_.x), safe(unrotated.y, localScale_.y), safe(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    Vec3 local = localRotation_ * Vec3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(local) : local;
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units either way.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    Quat r = Quat::Euler(e.x, e.y, e.z);
    // Multiplying on the left turns about world axes, on the right about the transform's own axes.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = Quat::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace Engine
