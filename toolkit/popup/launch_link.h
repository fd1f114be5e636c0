// LaunchLink and SendMail (toolkit): buttons that take the player out of the app, behind the parental
// check (unless `useParentalControl` is cleared).
//
//     { "type": "Tools.LaunchLink", "link": "https://example.org" }
//     { "type": "Tools.SendMail", "email": "support@example.org", "subject": "Bug", "platform": "Android",
//       "writingInstructions": { "category": 2, "entry": 0 } }
//
// Both hook OnClick into the button on their object when created (a dialog box's click on that same
// button then adds nothing, so one tap never opens the link twice) ("No Button Component to launch." or
// "No Button Component to send." is logged when there is none). LaunchLink opens https addresses only
// (UrlOpener::Open); SendMail's link is made by MailtoLink and opened by UrlOpener::OpenMail. A link that
// is set but not an https address, an address that is not one plain mail address (empty included), or
// a dialog element that gives a LaunchLink without a link no text, is logged as an error naming the
// object when the component is made or the dialog is built, not at the click; such a button opens
// nothing.
//
// SendMail builds its body once, when created: the translated writing instruction (else `writingMessage`),
// a line of 74 hyphens, the built-in text "mailinfo", "Device = " model, "OS = " system, BodyComplement().
// The link is MailtoLink(email, subject + " " + platform, body) (see url_escape.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "toolkit/dialog_box/i_dialog_button.h"
#include "toolkit/translation/translation_asset.h"

namespace StudioWorbel::Tools {

// Log an error naming `owner`'s object when `link` is not an https address / `address` not one plain
// mail address; true when it is. Shared with the game's copies of these buttons.
bool CheckWebLink(const Engine::Component* owner, std::string_view kind, const std::string& link);
bool CheckMailAddress(const Engine::Component* owner, std::string_view kind, const std::string& address);

class LaunchLink : public Engine::Component, public IDialogButton {
    ENGINE_OBJECT(LaunchLink, Engine::Component)
public:
    std::string link;
    bool useParentalControl = true;

    LaunchLink() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("link", link);
        v("useParentalControl", useParentalControl);
    }
    void OnClick();
    void ControlResult(bool pass);
    void OnInit(const DialogBox_DataElement* datas) override;
    void OnClick(const DialogBox_DataElement* datas) override;

protected:
    void OnCreate() override;

private:
    bool hooked_ = false;  // its own button already calls OnClick
};

// In a dialog box a string data entry becomes the recipient (the address stays a setting of the data).
class SendMail : public Engine::Component, public IDialogButton {
    ENGINE_OBJECT(SendMail, Engine::Component)
public:
    static constexpr const char* infoLocation = "mailinfo";
    static constexpr const char* SEPARATOR =
        "\n--------------------------------------------------------------------------\n";

    std::string email = "support@worbel.example";
    std::string subject = "Bug";
    std::string platform = "Android";
    bool useParentalControl = true;
    TranslationData writingInstructions;
    std::string writingMessage = "[Write your message above this line]";
    std::string infos;

    SendMail() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("email", email);
        v("subject", subject);
        v("platform", platform);
        v("useParentalControl", useParentalControl);
        v("writingInstructions", writingInstructions);
        v("writingMessage", writingMessage);
    }
    void OnClick();
    void Control(bool pass);
    virtual std::string BodyComplement() { return {}; }
    void OnInit(const DialogBox_DataElement* datas) override;
    // Its own button already sends; the dialog's click adds nothing.
    void OnClick(const DialogBox_DataElement*) override {}
    // nullopt when `email` is not one plain address.
    std::optional<std::string> MailLink() const;

protected:
    void OnCreate() override;
};

}  // namespace StudioWorbel::Tools
