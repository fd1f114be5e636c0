/*
 * Takes the player out to a web page or into a prepared mail, after the parental check when that
 * is asked for. A click enters at the plain OnClick and, with or without the check, ends in
 * ControlResult or Control, which alone open anything. Addresses are tested earlier, when the
 * component is made or its dialog is built, and those tests only report. The mail body is put
 * together once in OnCreate, while recipient, subject and platform are read at the click.
 */
#include "toolkit/popup/launch_link.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/url_opener.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/ui/text_resource.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::Tools {

bool CheckWebLink(const Engine::Component* owner, std::string_view kind, const std::string& link) {
    if (Engine::UrlOpener::IsWebLink(link)) return true;
    Engine::Log::Error(std::string(kind) + " on \"" + Engine::Log::Clip(owner->gameObject()->name()) +
                       "\": \"" + Engine::Log::Clip(link) + "\" is not an https address of at most " +
                       std::to_string(Engine::UrlOpener::kMaxLinkBytes) + " bytes");
    return false;
}

bool CheckMailAddress(const Engine::Component* owner, std::string_view kind, const std::string& address) {
    if (Engine::UrlOpener::IsMailAddress(address)) return true;
    Engine::Log::Error(std::string(kind) + " on \"" + Engine::Log::Clip(owner->gameObject()->name()) +
                       "\": \"" + Engine::Log::Clip(address) + "\" is not one plain mail address");
    return false;
}

void LaunchLink::OnCreate() {
    // Remembered because a dialog box may deliver the same tap a second time through the other
    // OnClick.
    hooked_ = HookOwnButton(this, "No Button Component to launch.");
    // An empty link is filled later (a dialog's data, the promotion panel); a wrong one is wrong now.
    if (!link.empty()) CheckWebLink(this, "LaunchLink", link);
}

void LaunchLink::OnClick() {
    if (useParentalControl)
        AskParentsThen(this, &LaunchLink::ControlResult);
    else
        ControlResult(true);
}

void LaunchLink::ControlResult(bool pass) {
    if (pass && !link.empty()) Engine::UrlOpener::Open(link);
}

void LaunchLink::OnInit(const DialogBox_DataElement* datas) {
    // The dialog's text replaces the link even when the check then reports it. Without text data a
    // link set earlier stays, and only an empty one is an error.
    if (datas && datas->kind == DialogBox_DataElement::Kind::String) {
        link = datas->text;
        CheckWebLink(this, "LaunchLink", link);
    } else if (link.empty()) {
        Engine::Log::Error("LaunchLink on \"" + Engine::Log::Clip(gameObject()->name()) +
                           "\": its dialog element gives no link (no text data sent)");
    }
}

void LaunchLink::OnClick(const DialogBox_DataElement*) {
    if (!hooked_) OnClick();
}

void SendMail::OnCreate() {
    HookOwnButton(this, "No Button Component to send.");
    CheckMailAddress(this, "SendMail", email);
    if (writingInstructions.category != -1) {
        TranslationData data = writingInstructions;
        // The default table goes into a copy, so the component's own field keeps its empty
        // reference.
        if (!data.reference) data.reference = TranslationAsset::LoadBuiltIn();
        if (auto text = data.ToString()) writingMessage = *text;
    }
    infos = writingMessage + SEPARATOR + TextResource::Read(infoLocation);
    // OnCreate runs after construction, so the virtual BodyComplement reaches a derived class's
    // version.
    infos += "Device = " + Engine::Application::DeviceModel() +
             "\nOS = " + Engine::Application::OperatingSystem() + "\n" + BodyComplement();
}

void SendMail::OnInit(const DialogBox_DataElement* datas) {
    // A refused address leaves the old recipient in place. The kind is tested first, so data that
    // is not text is passed over without a report.
    if (datas && datas->kind == DialogBox_DataElement::Kind::String &&
        CheckMailAddress(this, "SendMail", datas->text))
        email = datas->text;
}

void SendMail::OnClick() {
    if (useParentalControl)
        AskParentsThen(this, &SendMail::Control);
    else
        Control(true);
}

std::optional<std::string> SendMail::MailLink() const {
    // The defaults "Bug" and "Android" give the subject "Bug Android".
    return MailtoLink(email, subject + " " + platform, infos);
}

void SendMail::Control(bool pass) {
    // A wrong address was reported when the component was made; there is nothing to open.
    if (!pass) return;
    if (std::optional<std::string> mail = MailLink()) Engine::UrlOpener::OpenMail(*mail);
}

ENGINE_REGISTER_AS(LaunchLink, "Tools.LaunchLink") {
    type.Method("OnClick", static_cast<void (LaunchLink::*)()>(&LaunchLink::OnClick));
}
ENGINE_REGISTER_AS(SendMail, "Tools.SendMail") {
    type.Method("OnClick", &SendMail::OnClick);
}

}  // namespace StudioWorbel::Tools
