/*
 * Reads and writes an object's position, rotation and scale in the space the clip selects, and
 * shows a clip at a given time without a player. Readers and writers branch on the same isWorld()
 * test, so a base taken with PositionOf fits what SetPosition later writes. EasyUpdate works out
 * the normalised time and leaves channel order and base values to Apply.
 */
#include "toolkit/animation/animation_clip_minified.h"

#include <cmath>

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

void AnimationClipMinified::SetPosition(Engine::GameObject* target, Engine::Vec3 value) const {
    if (isWorld())
        target->transform()->SetPosition(value);
    else
        target->transform()->SetLocalPosition(value);
}

void AnimationClipMinified::SetScale(Engine::GameObject* target, Engine::Vec3 value) const {
    Engine::Transform* t = target->transform();
    if (!isWorld()) {
        t->SetLocalScale(value);
        return;
    }
    Engine::Transform* parent = t->parent();
    const int sibling = t->GetSiblingIndex();
    // Without a parent the local scale is the world scale. Written directly under a parent scaled
    // by 2, a value of 1 would show as 2.
    t->SetParent(nullptr, true);
    t->SetLocalScale(value);
    t->SetParent(parent, true);
    // Leaving and rejoining the parent can change the order among its children, so the index saved
    // before detaching is restored.
    if (parent) t->SetSiblingIndex(sibling);
}

void AnimationClipMinified::SetRotation(Engine::GameObject* target, Engine::Vec3 eulerDegrees) const {
    if (isWorld())
        target->transform()->SetEulerAngles(eulerDegrees);
    else
        target->transform()->SetLocalEulerAngles(eulerDegrees);
}

Engine::Vec3 AnimationClipMinified::PositionOf(const Engine::GameObject* target) const {
    return isWorld() ? target->transform()->position() : target->transform()->localPosition();
}

Engine::Vec3 AnimationClipMinified::RotationOf(const Engine::GameObject* target) const {
    return isWorld() ? target->transform()->eulerAngles() : target->transform()->localEulerAngles();
}

Engine::Vec3 AnimationClipMinified::ScaleOf(const Engine::GameObject* target) const {
    return isWorld() ? target->transform()->lossyScale() : target->transform()->localScale();
}

void AnimationClipMinified::EasyUpdate(Engine::GameObject* target, AnimationClipMinified* animation,
                                       float time, Engine::Vec3 cachedPosition, Engine::Vec3 cachedRotation,
                                       Engine::Vec3 cachedScale) {
    if (!Engine::IsAlive(target) || !Engine::IsAlive(animation)) return;
    // A clip without length is at its end from the start.
    float t = animation->duration > 0.0f ? time / animation->duration : 1.0f;
    if (animation->loops()) {
        // Only the fraction of the pass count remains: 1.5 seconds of a 0.6 second clip is 2.5
        // passes and gives 0.5. Because floor rounds down, a negative time also lands in range:
        // -0.25 becomes 0.75.
        t = t - std::floor(t);
    } else if (t >= 1.0f) {
        if (!animation->goBackToFirstFrameAtEnd) return;
        t = 0.0f;
    }
    animation->Apply(
        target, [t](const Property::AnimationCurveV3& c) { return c.Evaluate(t); }, cachedPosition,
        cachedRotation, cachedScale);
}

ENGINE_REGISTER(AnimationClipMinified) {}

}  // namespace StudioWorbel::Tools
