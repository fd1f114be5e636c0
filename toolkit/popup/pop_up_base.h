// PopUpBase: what every pop-up window of the toolkit shares (the parental check, the rate-me stars...).
//
// A pop-up sits on a root object carrying its full-screen Canvas and CanvasScaler; `panel` is the window
// that is shown and hidden. Each concrete pop-up is a singleton of its own class:
//
//     class RateMeStore : public PopUp<RateMeStore> { ... };
//     RateMeStore::Instance()->Display();
//
// Init (once, when the singleton is established) draws the canvas at 32767 - OffsetCanvas() (a smaller
// offset draws higher), matches the scaler to the width on portrait screens and to the height otherwise,
// hides the pop-up, and gives `panel` a back-key receiver and every `buttonsQuit` button a click, both of
// which start DelayedHide(): fire `onQuit`, leave the back stack, wait `delayQuit` seconds, Hide(). Hide()
// (at once, without effects) takes the receiver off the back stack too: however a pop-up closes, the next
// back press goes to the element underneath.
//
// While any pop-up is shown the toolkit's touch event manager is paused (and every pending press cancelled),
// so the scene under the pop-up takes no touches. A pop-up that is disabled or destroyed while shown leaves
// the shown set at once, so it can never keep touch input paused. A pop-up whose scene data lacks the
// canvas, scaler or panel skips what it cannot do; one without a panel is never shown (Display answers
// false). Deinit destroys the pop-up's own object (never a shared parent).
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/misc/mono_singleton_base.h"
#include "toolkit/players/selector.h"
#include "toolkit/ui/back_button_receivers.h"

namespace StudioWorbel::Tools {

class PopUpBase : public MonoSingletonBase {
    ENGINE_OBJECT(PopUpBase, MonoSingletonBase)
public:
    static constexpr int kTopOrder = 32767;

    Engine::Ref<Engine::GameObject> panel;
    float delayQuit = 0.5f;
    std::vector<Engine::Ref<Engine::Button>> buttonsQuit;
    std::vector<Selector> onQuit;  // effects fired when a close begins

    PopUpBase() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("panel", panel);
        v("delayQuit", delayQuit);
        v("buttonsQuit", buttonsQuit);
        v("onQuit", onQuit);
    }

    void Init() override;
    void Deinit() override;
    virtual int OffsetCanvas() const { return 10; }
    // Shows the pop-up; false (and nothing shown) when it has no panel.
    virtual bool Display();
    virtual Engine::Task DelayedHide();
    virtual void Hide();
    // Starts the closing sequence on this pop-up's object.
    void ManualHide();

    bool IsShown() const;
    BackButtonRegister* backRegister() const { return _register.Get(); }
    // Pop-ups currently shown, whatever their class.
    static std::vector<PopUpBase*> Shown();
    // Pauses (cancelling every pending press) or resumes the toolkit touch manager, if the scene has one.
    static void PauseSceneTouch(bool pause);

protected:
    void OnDisable() override;
    Engine::Task BaseDelayedHide();

private:
    void LeaveDisplay();
    Engine::Ref<BackButtonRegister> _register;
    bool _initialised = false;
};

// The singleton base of a concrete pop-up class.
template <class T>
using PopUp = MonoSingleton<T, PopUpBase>;

}  // namespace StudioWorbel::Tools
