/*
 * Shows and hides pop-up panels and keeps one list, shared by all pop-ups, of those on display.
 * Display enters a pop-up and LeaveDisplay takes it out; scene touch is paused when the first one
 * enters and resumed when the list is empty, so closing the upper of two leaves the scene paused.
 * Quit buttons and the back key go through ManualHide to DelayedHide, which derived classes may
 * extend, and that ends in Hide. The list's references can go dead, so it is swept before it is
 * counted.
 */
#include "toolkit/popup/pop_up_base.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/touch/touch_event_manager.h"

namespace StudioWorbel::Tools {

namespace {
std::vector<Engine::Ref<PopUpBase>>& ShownSet() {
    static std::vector<Engine::Ref<PopUpBase>> shown;
    return shown;
}

void ForgetDead() {
    auto& shown = ShownSet();
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](const auto& r) { return !r.Get(); }),
                shown.end());
}

// Only a manager that already exists is paused: a pop-up never brings touch input into a scene.
TouchEventManager* ExistingTouchManager() {
    return ManagedEnvironment::Instance().Get<TouchEventManager>(typeid(TouchEventManager));
}

// The constant exists only for its initialiser, which registers the hooks before main. Clearing at
// both ends keeps pop-ups of one runtime lifetime out of the next.
[[maybe_unused]] const bool registeredReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { ShownSet().clear(); }, [] { ShownSet().clear(); });
    return true;
}();
}  // namespace

// Plain pointers in the order of display, without nulls thanks to the sweep; they hold only as
// long as the pop-ups live.
std::vector<PopUpBase*> PopUpBase::Shown() {
    ForgetDead();
    std::vector<PopUpBase*> out;
    for (const auto& r : ShownSet()) out.push_back(r.Get());
    return out;
}

void PopUpBase::PauseSceneTouch(bool pause) {
    TouchEventManager* touch = ExistingTouchManager();
    if (!touch) return;
    if (pause) {
        touch->ResetAll();
        touch->Pause();
    } else {
        touch->Resume();
    }
}

bool PopUpBase::IsShown() const {
    for (const auto& r : ShownSet())
        if (r.Get() == this) return true;
    return false;
}

void PopUpBase::Init() {
    Base::Init();
    _initialised = true;
    // A larger OffsetCanvas places the pop-up further below the top; 0 puts it at kTopOrder.
    if (auto* canvas = GetComponent<Engine::Canvas>()) canvas->sortingOrder = kTopOrder - OffsetCanvas();
    if (auto* scaler = GetComponent<Engine::CanvasScaler>()) {
        Engine::Camera* cam = Engine::Camera::main();
        // Without a camera the aspect counts as 1 and takes the wide branch; a 9:16 screen gives
        // about 0.56 and takes the other.
        const float aspect = cam ? cam->aspect() : 1.0f;
        scaler->matchWidthOrHeight = aspect < 1.0f ? 0.0f : 1.0f;
    }
    Hide();
    if (Engine::GameObject* p = panel.Get()) {
        auto* receiver = p->AddComponent<BackButtonRegister>();
        _register = receiver;
        Engine::Ref<PopUpBase> self(this);
        receiver->backCallback = [self] {
            if (PopUpBase* popUp = self.Get()) popUp->ManualHide();
        };
        if (p->activeInHierarchy()) RemoveFromBackStack(receiver);
    }
    for (const auto& b : buttonsQuit)
        if (Engine::Button* button = b.Get()) {
            Engine::Ref<PopUpBase> self(this);
            button->onClick.AddListener([self] {
                if (PopUpBase* popUp = self.Get()) popUp->ManualHide();
            });
        }
}

void PopUpBase::Deinit() {
    LeaveDisplay();
    // Only the pop-up's own object: a duplicate nested under a shared UI root must not take the root along.
    if (!quit() && !IsDestroyed()) Engine::Object::Destroy(gameObject());
}

bool PopUpBase::Display() {
    Engine::GameObject* p = panel.Get();
    if (!p) return false;
    // A dead entry left in the list would make it look occupied, and the first pop-up would then
    // not pause the scene.
    ForgetDead();
    if (ShownSet().empty()) PauseSceneTouch(true);
    if (!IsShown()) ShownSet().push_back(Engine::Ref<PopUpBase>(this));
    p->SetActive(true);
    return true;
}

// The delayed way needs an active component to run its task; otherwise the panel is hidden at
// once, without onQuit or the wait.
void PopUpBase::ManualHide() {
    if (isActiveAndEnabled())
        StartTask(DelayedHide());
    else
        Hide();
}

Engine::Task PopUpBase::DelayedHide() {
    return BaseDelayedHide();
}

Engine::Task PopUpBase::BaseDelayedHide() {
    for (Selector& s : onQuit) s.Fire();
    // Done before the wait, so a second back press during delayQuit does not start another
    // closing.
    RemoveFromBackStack(_register.Get());
    co_await Engine::WaitForSeconds(delayQuit);
    Hide();
}

void PopUpBase::Hide() {
    if (Engine::GameObject* p = panel.Get()) p->SetActive(false);
    // Hiding the panel does not take its receiver off: left there, it would spend the next back press.
    // Only with a receiver: asking for the manager would otherwise bring one (and its quit) into the scene.
    if (BackButtonRegister* receiver = _register.Get()) RemoveFromBackStack(receiver);
    LeaveDisplay();
}

void PopUpBase::LeaveDisplay() {
    auto& shown = ShownSet();
    // Dead entries go along with this one, since one left behind would keep the list from becoming
    // empty and the scene from resuming.
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [this](const auto& r) { return !r.Get() || r.UncheckedPointer() == this; }),
                shown.end());
    if (shown.empty()) PauseSceneTouch(false);
}

void PopUpBase::OnDisable() {
    Base::OnDisable();
    // LeaveDisplay resumes touch whenever the list is empty, so a pop-up that was not on display
    // must not call it merely for being disabled.
    if (IsShown()) LeaveDisplay();
}

ENGINE_REGISTER_AS(PopUpBase, "Tools.PopUpBase") {
    type.Method("ManualHide", &PopUpBase::ManualHide);
    type.Method("Hide", &PopUpBase::Hide);
}

}  // namespace StudioWorbel::Tools
