// The game's copies of the back-key manager and its simplest receiver.
//
// The game's Exit keeps no stack and reads no key of its own: its receivers join the toolkit manager's
// stack (toolkit/ui/back_button.h), so each back press resolves exactly one receiver, the newest of both
// kinds, and the application never quits from under an open pop-up. What the copy keeps of its own is
// its narrower UnRegister: it takes a receiver off only when that receiver is the top of the stack.
//
//     { "type": "BackButtonRegister", "toRegister": ["#panel"] }   // hides the panel on a back press
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "toolkit/ui/back_button.h"

namespace StudioWorbel::WorbelColors {

class IBackButtonRegister;

class Exit {
public:
    static Exit* Instance();
    void Add(IBackButtonRegister* toRegister);
    // Only when the receiver is the top of the stack: takes it off without resolving it.
    void UnRegister(IBackButtonRegister* toUnRegister);
    void ClickAutoResolve(IBackButtonRegister* toUnRegister);
};

// Pushes itself when enabled (not overridable: subclasses only say what a press does).
class IBackButtonRegister : public Tools::IBackButtonRegister {
    ENGINE_OBJECT(IBackButtonRegister, Tools::IBackButtonRegister)

protected:
    void OnEnable() final;
};

class BackButtonRegister : public IBackButtonRegister {
    ENGINE_OBJECT(BackButtonRegister, IBackButtonRegister)
public:
    std::vector<Engine::Ref<Engine::GameObject>> toRegister;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toRegister", toRegister);
    }
    void ToResolve() override;
    void ManualResolve();
};

}  // namespace StudioWorbel::WorbelColors
