// QuitConfirmation: the menu's bottom back-key receiver. A back press that reaches it (nothing else open)
// asks before quitting: it shows `dialog` (its "quit" button quits, its other buttons and the back key
// close it) and stays on the stack for the next time. While the curtain is changing scenes it does nothing.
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
};

}  // namespace StudioWorbel::WorbelColors
