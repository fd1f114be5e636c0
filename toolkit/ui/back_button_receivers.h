// The back-key receivers (see back_button.h for the stack they join).
//
// | receiver                              | a back press                                   | leaves the stack
// when disabled |
// |---------------------------------------|------------------------------------------------|-----|
// | BackButtonRegister                    | runs backCallback, else hides toRegister       | no  |
// | BackButtonReverseRegister             | shows toRegister (hidden when it was enabled)  | no  |
// | BackButtonCatcher                     | pushes itself again: swallows every press      | yes |
// | BackButtonThroughUI                   | clicks buttonExit as a tap would               | yes |
// | BackButtonThroughUI_ButtonRepeatable  | invokes the press, release, exit lists flagged | yes |
//
// ManualResolve() is the entry for an on-screen close button: it resolves the receiver as a back press
// would and takes it off the stack, so the next press goes to the element underneath.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "toolkit/ui/back_button.h"
#include "toolkit/ui/button_repeatable.h"

namespace StudioWorbel::Tools {

class BackButtonRegister : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonRegister, IBackButtonRegister)
public:
    std::vector<Engine::Ref<Engine::GameObject>> toRegister;
    std::function<void()> backCallback;  // set from code only

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toRegister", toRegister);
    }
    void ToResolve() override;
    void ManualResolve();
    void UnRegister();
};

class BackButtonReverseRegister : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonReverseRegister, IBackButtonRegister)
public:
    std::vector<Engine::Ref<Engine::GameObject>> toRegister;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toRegister", toRegister);
    }
    void ToResolve() override;
    void ManualResolve();
    // Hides the objects again and re-arms the receiver.
    void Reload();

protected:
    void OnEnable() override;
};

class BackButtonCatcher : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonCatcher, IBackButtonRegister)
public:
    void ToResolve() override;
    void ManualResolve() { ToResolve(); }

protected:
    void OnDisable() override;
};

class BackButtonThroughUI : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonThroughUI, IBackButtonRegister)
public:
    Engine::Ref<Engine::Button> buttonExit;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("buttonExit", buttonExit);
    }
    void ToResolve() override;
    void ManualResolve();

protected:
    void OnDisable() override;
};

class BackButtonThroughUI_ButtonRepeatable : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonThroughUI_ButtonRepeatable, IBackButtonRegister)
public:
    Engine::Ref<ButtonRepeatable> buttonExit;
    bool callOnPointerDown = false;
    bool callOnPointerUp = false;
    bool callOnPointerExit = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("buttonExit", buttonExit);
        v("callOnPointerDown", callOnPointerDown);
        v("callOnPointerUp", callOnPointerUp);
        v("callOnPointerExit", callOnPointerExit);
    }
    void ToResolve() override;
    void ManualResolve();

protected:
    void OnDisable() override;
};

// Takes a receiver off the manager's stack, when there is a manager.
void RemoveFromBackStack(IBackButtonRegister* receiver);
// Activates or hides every live object of the list.
void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active);

}  // namespace StudioWorbel::Tools
