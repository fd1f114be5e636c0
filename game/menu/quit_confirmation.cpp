/*
 * Handles a back press by rejoining the back stack and then deciding whether to show its dialog,
 * using one flag shared by all instances.
 */
#include "game/menu/quit_confirmation.h"

#include "engine/core/reflect.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors {

namespace {
bool quitOffered = true;
}  // namespace

void QuitConfirmation::SetQuitOffered(bool offered) {
    quitOffered = offered;
}

void QuitConfirmation::ToResolve() {
    // Done before the checks, so a press refused below still leaves this receiver in place.
    if (Tools::Exit* manager = Tools::Exit::Instance()) manager->Add(this);
    if (!quitOffered || !Transition::AllowsBackQuit()) return;
    Tools::DialogBox::Show(dialog.Get());
}

ENGINE_REGISTER(QuitConfirmation) {}

}  // namespace StudioWorbel::WorbelColors
