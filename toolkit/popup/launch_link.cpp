#include "toolkit/popup/launch_link.h"

#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/platform/url_opener.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/ui/text_resource.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::Tools {

void LaunchLink::OnCreate() {
    hooked_ = HookOwnButton(this, "No Button Component to launch.");
}

void LaunchLink::OnClick() {
    if (useParentalControl)
        AskParentsThen(this, &LaunchLink::ControlResult);
    else
        ControlResult(true);
}

void LaunchLink::ControlResult(bool pass) {
    if (pass) Engine::UrlOpener::Open(link);
}

void LaunchLink::OnInit(const DialogBox_DataElement* datas) {
    if (datas && datas->kind == DialogBox_DataElement::Kind::String) link = datas->text;
}

void LaunchLink::OnClick(const DialogBox_DataElement*) {
    if (!hooked_) OnClick();
}

void SendMail::OnCreate() {
    HookOwnButton(this, "No Button Component to send.");
    if (writingInstructions.category != -1) {
        TranslationData data = writingInstructions;
        if (!data.reference) data.reference = TranslationAsset::LoadBuiltIn();
        if (auto text = data.ToString()) writingMessage = *text;
    }
    infos = writingMessage + SEPARATOR + TextResource::Read(infoLocation);
    infos += "Device = " + Engine::Application::DeviceModel() +
             "\nOS = " + Engine::Application::OperatingSystem() + "\n" + BodyComplement();
}

void SendMail::OnInit(const DialogBox_DataElement* datas) {
    if (datas && datas->kind == DialogBox_DataElement::Kind::String) email = datas->text;
}

void SendMail::OnClick() {
    if (useParentalControl)
        AskParentsThen(this, &SendMail::Control);
    else
        Control(true);
}

std::string SendMail::MailLink() const {
    return MailtoLink(email, subject + " " + platform, infos);
}

void SendMail::Control(bool pass) {
    if (pass) Engine::UrlOpener::Open(MailLink());
}

ENGINE_REGISTER_AS(LaunchLink, "Tools.LaunchLink") {
    type.Method("OnClick", static_cast<void (LaunchLink::*)()>(&LaunchLink::OnClick));
}
ENGINE_REGISTER_AS(SendMail, "Tools.SendMail") {
    type.Method("OnClick", &SendMail::OnClick);
}

}  // namespace StudioWorbel::Tools
