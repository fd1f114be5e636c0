/*
 * Forwards the game's back-key calls to the toolkit's manager, which is looked up afresh for each
 * call. A receiver joins the stack in OnEnable; ManualResolve runs its action first and then takes
 * it off.
 */
#include "game/shared_copy/ui/exit.h"

#include "engine/core/reflect.h"
#include "toolkit/ui/back_button_receivers.h"

namespace StudioWorbel::WorbelColors {

namespace {
// Null once quit() is true, so Instance() is not called during shutdown. The three forwarding
// methods test the pointer and then do nothing.
Tools::Exit* Manager() {
    return Tools::MonoSingletonBase::quit() ? nullptr : Tools::Exit::Instance();
}
}  // namespace

Exit* Exit::Instance() {
    static Exit forwarder;
    return &forwarder;
}

void Exit::Add(IBackButtonRegister* toRegister) {
    if (Tools::Exit* manager = Manager()) manager->Add(toRegister);
}

void Exit::UnRegister(IBackButtonRegister* toUnRegister) {
    // The top copy, not the oldest: the receiver may stand lower on the stack too.
    if (Tools::Exit* manager = Manager()) manager->UnRegisterTop(toUnRegister);
}

void Exit::ClickAutoResolve(IBackButtonRegister* toUnRegister) {
    if (Tools::Exit* manager = Manager()) manager->ClickAutoResolve(toUnRegister);
}

void IBackButtonRegister::OnEnable() {
    Exit::Instance()->Add(this);
}

void BackButtonRegister::ToResolve() {
    Tools::SetAllActive(toRegister, false);
}

void BackButtonRegister::ManualResolve() {
    ToResolve();
    Exit::Instance()->UnRegister(this);
}

ENGINE_REGISTER(IBackButtonRegister) {}
ENGINE_REGISTER(BackButtonRegister) {
    type.Method("ManualResolve", &BackButtonRegister::ManualResolve);
}

}  // namespace StudioWorbel::WorbelColors
