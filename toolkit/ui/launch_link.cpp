/*
 * Opens a web link or a prepared mail when a button is clicked, with an optional parental check in
 * between. OnCreate attaches the click to the Button on the same object, the click goes through
 * Guarded, and the callback opens the link only when it receives true. A dialog box can also
 * supply LaunchLink's address and forward its clicks. SendMail assembles its body text in
 * OnCreate, but reads the address and subject at the click.
 */
#include "toolkit/ui/launch_link.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/selectable.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/ui/text_resource.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::Tools {

namespace {
// Behind the parental check when asked; a request made while a check runs is dropped by the check.
template <class T>
void Guarded(T* self, bool useParentalControl, void (T::*result)(bool)) {
    if (!useParentalControl) {
        (self->*result)(true);
        return;
    }
    if (ParentalCheckManager* check = ParentalCheckManager::Instance()) {
        // The callback can outlive this component, so it holds a Ref and does nothing once Get()
        // returns null.
        Engine::Ref<T> ref(self);
        check->NewControl([ref, result](bool pass) {
            if (T* live = ref.Get()) (live->*result)(pass);
        });
    }
}

bool HookButton(Engine::Component* self, const char* missing, std::function<void()> click) {
    auto* button = self->GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Error(missing);
        return false;
    }
    button->onClick.AddListener(std::move(click));
    return true;
}
}  // namespace

void LaunchLink::OnCreate() {
    Engine::Ref<LaunchLink> self(this);
    _hooked = HookButton(this, "No Button Component to launch.", [self] {
        if (LaunchLink* live = self.Get()) live->OnClick();
    });
}

void LaunchLink::OnClick() {
    Guarded(this, useParentalControl, &LaunchLink::ControlResult);
}

void LaunchLink::ControlResult(bool pass) {
    if (pass) Engine::UrlOpener::Open(link);
}

void LaunchLink::OnInit(const DialogBox_DataElement* datas) {
    // Without data, or with an entry of another kind, the configured link stays.
    if (datas && datas->kind == DialogBox_DataElement::Kind::String) link = datas->text;
}

void LaunchLink::OnClick(const DialogBox_DataElement*) {
    // A hooked Button already launches the link itself, so the dialog's click counts only when no
    // Button was found; otherwise one tap could open the link twice.
    if (!_hooked) OnClick();
}

void SendMail::OnCreate() {
    Engine::Ref<SendMail> self(this);
    HookButton(this, "No Button Component to send.", [self] {
        if (SendMail* live = self.Get()) live->OnClick();
    });
    if (writingInstructions.category != -1) {
        // Filling in the built-in asset on a copy leaves the component's own field without a
        // reference.
        TranslationData data = writingInstructions;
        if (!data.reference) data.reference = TranslationAsset::LoadBuiltIn();
        if (auto text = data.ToString()) writingMessage = *text;
    }
    infos = writingMessage + SEPARATOR + TextResource::Read(infoLocation);
    infos += "Device = " + Engine::Application::DeviceModel() +
             "\nOS = " + Engine::Application::OperatingSystem() + "\n" + BodyComplement();
}

void SendMail::OnClick() {
    Guarded(this, useParentalControl, &SendMail::Control);
}

std::string SendMail::MailLink() const {
    return MailtoLink(email, subject + " " + platform, infos);
}

void SendMail::Control(bool pass) {
    if (pass) Engine::UrlOpener::Open(MailLink());
}

ENGINE_REGISTER_AS(LaunchLink, "Tools.LaunchLink") {
    // The cast picks the overload without arguments, since the name alone is ambiguous.
    type.Method("OnClick", static_cast<void (LaunchLink::*)()>(&LaunchLink::OnClick));
}
ENGINE_REGISTER_AS(SendMail, "Tools.SendMail") {
    type.Method("OnClick", &SendMail::OnClick);
}

}  // namespace StudioWorbel::Tools
