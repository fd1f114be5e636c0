/*
 * Opens a link or a mail draft after a grown-up's answer. OnClick passes a member function to
 * AskParentsThen, which delivers the answer to it as a bool; on false nothing opens.
 */
#include "game/shared_copy/ui/links.h"

#include "engine/core/reflect.h"
#include "engine/platform/url_opener.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/popup/launch_link.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::WorbelColors {

void LaunchLink::OnCreate() {
    Tools::HookOwnButton(this, "No Button Component to launch.");
    Tools::CheckWebLink(this, "LaunchLink", link);
}

void LaunchLink::OnClick() {
    Tools::AskParentsThen(this, &LaunchLink::ControlResult);
}

void LaunchLink::ControlResult(bool pass) {
    if (pass) Engine::UrlOpener::Open(link);
}

void SendMail::OnCreate() {
    Tools::HookOwnButton(this, "No Button Component to send.");
    Tools::CheckMailAddress(this, "SendMail", email);
}

void SendMail::OnClick() {
    Tools::AskParentsThen(this, &SendMail::Control);
}

// The link is built only after a pass, from the fields as they stand then. An empty optional from
// MailtoLink means there is nothing to open.
void SendMail::Control(bool pass) {
    if (!pass) return;
    if (std::optional<std::string> mail = Tools::MailtoLink(email, subject, body))
        Engine::UrlOpener::OpenMail(*mail);
}

ENGINE_REGISTER(LaunchLink) {
    type.Method("OnClick", &LaunchLink::OnClick);
}
ENGINE_REGISTER(SendMail) {
    type.Method("OnClick", &SendMail::OnClick);
}
ENGINE_REGISTER(VerticalLayoutExpand) {}

}  // namespace StudioWorbel::WorbelColors
