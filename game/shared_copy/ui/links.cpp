/*
 * Sends both buttons through the parental check before anything opens: a click only asks, and the
 * answer arrives in a callback that hands the address to the platform.
 */
#include "game/shared_copy/ui/links.h"

#include "engine/core/reflect.h"
#include "engine/platform/url_opener.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::WorbelColors {

void LaunchLink::OnCreate() {
    Tools::HookOwnButton(this, "No Button Component to launch.");
}

void LaunchLink::OnClick() {
    Tools::AskParentsThen(this, &LaunchLink::ControlResult);
}

// A refused check does nothing, and the button can ask again on the next click.
void LaunchLink::ControlResult(bool pass) {
    if (pass) Engine::UrlOpener::Open(link);
}

void SendMail::OnCreate() {
    Tools::HookOwnButton(this, "No Button Component to send.");
}

void SendMail::OnClick() {
    Tools::AskParentsThen(this, &SendMail::Control);
}

// The mail link is built only after a pass, from the field values at that moment.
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
