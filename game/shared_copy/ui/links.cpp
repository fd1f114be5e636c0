#include "game/shared_copy/ui/links.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/selectable.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::WorbelColors {

namespace {
template <class T>
void HookButton(T* self, const char* missing) {
    auto* button = self->template GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Error(missing);
        return;
    }
    Engine::Ref<T> ref(self);
    button->onClick.AddListener([ref] {
        if (T* live = ref.Get()) live->OnClick();
    });
}

template <class T>
void AskThen(T* self, void (T::*then)(bool)) {
    Tools::ParentalCheckManager* check = Tools::ParentalCheckManager::Instance();
    if (!check) return;
    Engine::Ref<T> ref(self);
    check->NewControl([ref, then](bool pass) {
        if (T* live = ref.Get()) (live->*then)(pass);
    });
}
}  // namespace

void LaunchLink::OnCreate() {
    HookButton(this, "No Button Component to launch.");
}

void LaunchLink::OnClick() {
    AskThen(this, &LaunchLink::ControlResult);
}

void LaunchLink::ControlResult(bool pass) {
    if (pass) Engine::UrlOpener::Open(link);
}

void SendMail::OnCreate() {
    HookButton(this, "No Button Component to send.");
}

void SendMail::OnClick() {
    AskThen(this, &SendMail::Control);
}

void SendMail::Control(bool pass) {
    if (pass) Engine::UrlOpener::Open(Tools::MailtoLink(email, subject, body));
}

ENGINE_REGISTER(LaunchLink) {
    type.Method("OnClick", &LaunchLink::OnClick);
}
ENGINE_REGISTER(SendMail) {
    type.Method("OnClick", &SendMail::OnClick);
}
ENGINE_REGISTER(VerticalLayoutExpand) {}

}  // namespace StudioWorbel::WorbelColors
