/*
 * Holds the current play mode, shows the camera or viewer object that belongs to it, and throws
 * balls in mode `Throw`. A throw takes two steps: LateUpdate notices a press and subscribes to the
 * release, then OnThrowRelease unsubscribes and launches the ball. `processed` is true between the
 * two.
 */
#include "game/reactions/reactions.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/reactions/push_paper.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "toolkit/misc/managed_environment.h"

namespace StudioWorbel::WorbelColors {

namespace {
using Handler = TouchEventManager::Handler;
}

// A value that matches no case is returned as its number, so the log still shows what was
// selected.
std::string Reactions::ActionName(Actions action) {
    switch (action) {
        case Actions::None:
            return "None";
        case Actions::Camera:
            return "Camera";
        case Actions::Touch:
            return "Touch";
        case Actions::Throw:
            return "Throw";
        case Actions::Viewer:
            return "Viewer";
    }
    return std::to_string(static_cast<int>(action));
}

void Reactions::SetCurrentAction(Actions value) {
    if (value == currentAction_) return;
    // Hiding the viewer disables the gallery, which asks for None in the middle of this change.
    if (hidingViewer_ && value == Actions::None) return;
    Engine::Log::Info("Selected : " + ActionName(value));
    // Stored before any object is shown or hidden, so code run by those changes already reads the
    // new mode.
    currentAction_ = value;
    if (value == Actions::Viewer) {
        LaunchViewer();
        return;
    }
    if (value == Actions::Camera)
        Show(camera, true);
    else
        Show(camera, false);
    // Going from Viewer to Throw, the gallery's request for None arrives inside this call and is
    // dropped, so the mode stays Throw.
    hidingViewer_ = true;
    try {
        Show(viewer, false);
    } catch (...) {
        // Left set after an exception, the flag would make later requests for None be ignored.
        hidingViewer_ = false;
        throw;
    }
    hidingViewer_ = false;
}

void Reactions::Show(const Engine::Ref<Engine::GameObject>& object, bool visible) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(visible);
}

void Reactions::LaunchCamera() {
    Show(camera, true);
    Show(viewer, false);
}

void Reactions::LaunchViewer() {
    Show(camera, false);
    Show(viewer, true);
}

void Reactions::Init() {
    states = GameMode::With(GameMode::States{}, GameMode::States::EndStatic);
    GameMode::Instance()->Register(this);
    registered_ = true;
}

// Both removals go through Existing(), so no manager is requested into being just to leave it. A
// release handler left behind would still point at this object.
void Reactions::Deinit() {
    if (registered_)
        if (auto mode = GameMode::Existing()) mode->Unregister(this);
    registered_ = false;
    if (processed)
        if (auto* touch = TouchEventManager::Existing())
            touch->OnRelease.Remove(Handler::Bind(this, &Reactions::OnThrowRelease));
    processed = false;
}

void Reactions::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
    GameActions::PlayAnimations(onShow);
}

void Reactions::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
    GameActions::PlayAnimations(onHide);
}

// `processed` limits this to one subscription per press; otherwise each frame the input is held
// would add another handler.
void Reactions::LateUpdate() {
    if (processed || currentAction_ != Actions::Throw) return;
    TouchEventManager* touch = TouchEventManager::Existing("Reactions");
    if (!touch || !touch->IsInputDown()) return;
    processed = true;
    touch->OnRelease.Add(Handler::Bind(this, &Reactions::OnThrowRelease));
}

// Unsubscribes before anything else, so one release throws at most one ball, and clearing
// `processed` allows the next press even after a cancel.
void Reactions::OnThrowRelease(const PointerData& pe) {
    if (auto* touch = TouchEventManager::Existing())
        touch->OnRelease.Remove(Handler::Bind(this, &Reactions::OnThrowRelease));
    processed = false;
    if (pe.type == PointerData::TypeEvent::Cancel || !ball) return;
    Throw(pe);
}

void Reactions::Throw(const PointerData& pe) {
    Engine::Camera* main = Engine::Camera::main();
    if (!main) {
        Engine::Log::Warning("No main camera to throw a ball from.");
        return;
    }
    // The offset is added along world axes and does not turn with the camera: a camera at (0, 2,
    // 0) with offset (0, 0, 1) gives (0, 2, 1) whichever way it faces.
    const Engine::Vec3 at = main->transform()->position() + ballOffset;
    Engine::GameObject* clone =
        Engine::GameObject::Instantiate(ball.Get(), at, Engine::Quat::Identity, nullptr);
    Engine::Transform* t = clone->transform();
    // One random factor multiplies the whole scale, so the ball keeps its proportions: scale 2
    // with factor 1.5 becomes 3.
    t->SetLocalScale(t->localScale() * Engine::Random::Range(scaleBall.min, scaleBall.max));
    if (auto* paper = clone->GetComponent<PushPaper>())
        paper->Eject(pe.ray.direction.Normalized());
    else
        Engine::Log::Warning("The ball " + ball->name() + " has no PushPaper.");
    // Scheduled for clones without a PushPaper too, so thrown objects do not pile up.
    Engine::Object::Destroy(clone, BALL_LIFETIME);
}

ENGINE_REGISTER(Reactions) {
    type.Method("LaunchCamera", &Reactions::LaunchCamera);
    type.Method("LaunchViewer", &Reactions::LaunchViewer);
    // Calls by name reach the number form, while C++ callers such as ReactionButton pass the enum.
    type.Method("SetCurrentAction", &Reactions::SetCurrentActionNumber);
}

}  // namespace StudioWorbel::WorbelColors
