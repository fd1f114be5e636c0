// GrownUpQuit: the dialog buttons that end the game, made so that a child does not end it.
//
//     { "type": "GrownUpQuit", "throughGate": true }       // the menu's "leave?" door
//     { "type": "GrownUpQuit" } + a HoldToConfirm whose onConfirm calls Quit   // the parents' corner
//
// With `throughGate` a click asks the parental check and quits only after a right answer (a closed check
// leaves the dialog as it was). Without it a click does nothing by itself: the parents' corner quits
// through Quit(), which its HoldToConfirm calls once the button was held long enough, so one stray tap
// in the corner never closes the game. Being a dialog button, it keeps the dialog open on a click.
#pragma once

#include "engine/core/component.h"
#include "toolkit/dialog_box/i_dialog_button.h"

namespace StudioWorbel::WorbelColors {

class GrownUpQuit : public Engine::Component, public Tools::IDialogButton {
    ENGINE_OBJECT(GrownUpQuit, Engine::Component)
public:
    bool throughGate = false;

    GrownUpQuit() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("throughGate", throughGate);
    }

    void OnInit(const Tools::DialogBox_DataElement*) override {}
    void OnClick(const Tools::DialogBox_DataElement*) override;
    void Quit();

private:
    void Answer(bool pass);
};

}  // namespace StudioWorbel::WorbelColors
