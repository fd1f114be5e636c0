#include "game/menu/quit_confirmation.h"

#include "engine/core/reflect.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors {

void QuitConfirmation::ToResolve() {
    if (Tools::Exit* manager = Tools::Exit::Instance()) manager->Add(this);
    Transition* curtain = Transition::Instance();
    if (curtain && curtain->loading) return;
    Tools::DialogBox::Show(dialog.Get());
}

ENGINE_REGISTER(QuitConfirmation) {}

}  // namespace StudioWorbel::WorbelColors
