/*
 * Ends the game, either once a click's parental check is passed or directly through Quit.
 */
#include "game/menu/grown_up_quit.h"

#include "engine/core/reflect.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/ui/back_button.h"

namespace StudioWorbel::WorbelColors {

void GrownUpQuit::OnClick(const Tools::DialogBox_DataElement*) {
    if (throughGate) Tools::AskParentsThen(this, &GrownUpQuit::Answer);
}

// Anything but a pass does nothing, so the game carries on.
void GrownUpQuit::Answer(bool pass) {
    if (pass) Quit();
}

void GrownUpQuit::Quit() {
    Tools::Exit::ExitApps();
}

ENGINE_REGISTER(GrownUpQuit) {
    type.Method("Quit", &GrownUpQuit::Quit);
}

}  // namespace StudioWorbel::WorbelColors
