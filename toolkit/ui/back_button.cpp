#include "toolkit/ui/back_button.h"

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"

namespace StudioWorbel::Tools {

bool BackKeyPressedThisFrame() {
    return Engine::Input::GetKeyDown("escape");
}

void IBackButtonRegister::OnEnable() {
    if (Exit* manager = Exit::Instance()) manager->Add(this);
}

void Exit::Init() {
    // Desktop platforms have no back-key exit of their own to switch off; from now on only this manager
    // decides what the back key does.
    Base::Init();
    // One stack for the whole run: receivers of the next scene enable while the old scene's objects are
    // still being taken down, and must not land on a manager that goes with them.
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void Exit::Add(IBackButtonRegister* toRegister) {
    if (IsNull(toRegister)) return;
    _toInterract.Push(Receiver(toRegister));
}

void Exit::UnRegister(IBackButtonRegister* toUnRegister) {
    if (_toInterract.Count() == 0 || IsNull(toUnRegister)) return;
    _toInterract.Remove(Receiver(toUnRegister));
}

void Exit::ClickAutoResolve(IBackButtonRegister* toUnRegister) {
    if (_toInterract.Count() == 0 || IsNull(toUnRegister)) return;
    if (!(_toInterract.Peek() == Receiver(toUnRegister))) return;
    _toInterract.Pop();
    toUnRegister->ToResolve();
}

bool Exit::UnRegisterTop(IBackButtonRegister* toUnRegister) {
    if (IsNull(toUnRegister)) return false;
    const Receiver wanted(toUnRegister);
    auto receivers = Receivers();
    if (receivers.empty() || receivers.back() != toUnRegister) return false;
    while (!(_toInterract.Peek() == wanted)) _toInterract.Pop();  // dead receivers only
    _toInterract.Pop();
    return true;
}

void Exit::Execute() {
    ExitApps();
}

void Exit::ExitApps() {
    Engine::Application::Quit();
}

void Exit::ResolveBackPress() {
    while (_toInterract.Count() > 0) {
        Receiver top = _toInterract.Pop();
        // A receiver destroyed with its scene has nothing to close: the press goes to the one below.
        if (IBackButtonRegister* receiver = top.Get()) {
            receiver->ToResolve();
            return;
        }
    }
    Execute();
}

void Exit::LateUpdate() {
    if (BackKeyPressedThisFrame()) ResolveBackPress();
}

std::vector<IBackButtonRegister*> Exit::Receivers() const {
    std::vector<IBackButtonRegister*> out;
    for (const Receiver& r : _toInterract)
        if (IBackButtonRegister* live = r.Get()) out.push_back(live);
    return out;
}

bool Exit::Contains(const IBackButtonRegister* receiver) const {
    for (const Receiver& r : _toInterract)
        if (r.Get() == receiver && receiver) return true;
    return false;
}

ENGINE_REGISTER_AS(IBackButtonRegister, "Tools.IBackButtonRegister") {}

ENGINE_REGISTER_AS(Exit, "Tools.Exit") {
    type.Method("Execute", &Exit::Execute);
    type.Method("ResolveBackPress", &Exit::ResolveBackPress);
}

}  // namespace StudioWorbel::Tools
