// QuitConfirmation: the menu's bottom back-key receiver. A back press that reaches it (nothing else open)
// asks before quitting: it shows `dialog` (its "quit" button quits, its other buttons and the back key
// close it) and stays on the stack for the next time.
//
// It asks only when a back key may leave the game (Transition::AllowsBackQuit: not while the curtain
// changes scenes, nor just after it opened, so a parent's second press of back lands on the menu), and
// never when quitting is not offered (a kiosk, where only the parents' corner quits).
//
//     { "type": "QuitConfirmation", "dialog": "@resources/DialogBox/QuitGame" }
#pragma once

#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/ui/back_button.h"

namespace StudioWorbel::WorbelColors {

class QuitConfirmation : public Tools::IBackButtonRegister {
    ENGINE_OBJECT(QuitConfirmation, Tools::IBackButtonRegister)
public:
    Engine::Ref<Tools::DialogBox> dialog;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("dialog", dialog);
    }
    void ToResolve() override;

    // Whether the back key may offer to quit at all (false in a kiosk). True unless set; kept for the run.
    static void SetQuitOffered(bool offered);
};

}  // namespace StudioWorbel::WorbelColors
