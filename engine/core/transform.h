// Transform: an object's place in the hierarchy and in space.
//
// Every scene object has exactly one, created with it and destroyed with it. Children keep a stable order
// (the order of every hierarchy search). World values are computed from the chain of parents:
// position = parent.TransformPoint(localPosition), rotation = parent.rotation * localRotation, and the
// scale is applied before the rotation. Directions follow the engine's convention: +Z forward, +Y up,
// +X right, left-handed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

class Transform final : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    Transform() { SetWantsUpdates(false); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like moving an object in an editor's hierarchy.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(const std::string& pathOrName) const;  // "A/B" below this transform
    bool IsChildOf(const Transform* ancestor) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p, ++s_changes; }
    void SetLocalRotation(const Quat& q) { localRotation_ = q.Normalized(), ++s_changes; }
    void SetLocalScale(const Vec3& s) { localScale_ = s, ++s_changes; }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e.x, e.y, e.z)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e.x, e.y, e.z)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::Forward; }
    Vec3 up() const { return rotation() * Vec3::Up; }
    Vec3 right() const { return rotation() * Vec3::Right; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return rotation().Inverse() * d; }
    Vec3 TransformVector(const Vec3& v) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3::Up);

    // Bumped by every change of any transform's pose or parent, so caches of world poses (physics)
    // can skip their checks when nothing moved.
    static uint64_t changeCount() { return s_changes; }

    // Position, rotation and scale are loaded by the scene reader from the object entry itself.
    template <class V>
    void Fields(V&) {}

private:
    friend class GameObject;
    friend class SceneBuilder;
    void DetachFromParent();

    static inline uint64_t s_changes = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace Engine
