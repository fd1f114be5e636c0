// Where on the screen to tap: the autoplay child reads the scene to aim, and only ever acts through
// injected input.
//
//     if (auto p = UiTapPoint(button->gameObject())) Tap(*p);           // a UI control that would take it
//     auto p = SceneTapPoint(part->rs(), [&](const Collider* c) { return Owns(part, c); });
//
// A UI point is the centre of the control's rectangle, and counts only when the UI ray cast there finds the
// control (or one of its children) on top: a curtain, a hidden panel or a folded page in front refuses it.
// A scene point is a projected point of a renderer's bounds (the centre first, then points towards its
// corners) that lies on the screen, is not under any UI, and whose camera ray hits first a collider the
// caller accepts: the same nearest-first ray the touch manager casts from the main camera.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"

namespace StudioWorbel::WorbelColors::App {

std::optional<Engine::Vec2> UiTapPoint(const Engine::GameObject* control);

using ColliderFilter = std::function<bool(const Engine::Collider*)>;
std::optional<Engine::Vec2> SceneTapPoint(const std::vector<Engine::Ref<Engine::Renderer>>& renderers,
                                          const ColliderFilter& accept);
// The same, aiming at the bounds of colliders (objects whose renderers carry no colliders of their own).
std::optional<Engine::Vec2> SceneTapPointOnColliders(const std::vector<Engine::Collider*>& colliders,
                                                     const ColliderFilter& accept);

// The first collider the main camera's ray through `screen` hits, or nullptr.
const Engine::Collider* FirstHit(Engine::Vec2 screen);

// True when `object` is `ancestor` or below it.
bool IsUnder(const Engine::GameObject* object, const Engine::GameObject* ancestor);

// Every component of type T on live objects of the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out;
    for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

// The live object of that name (inactive ones included), or nullptr.
Engine::GameObject* FindObject(const std::string& name, const Engine::GameObject* under = nullptr);

}  // namespace StudioWorbel::WorbelColors::App
