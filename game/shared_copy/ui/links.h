// The game's copies of the link and mail buttons: always behind the parental check, no dialog-box data.
//
//     { "type": "LaunchLink", "link": "https://example.org" }
//     { "type": "SendMail", "email": "support@example.org", "subject": "Bug report", "body": "" }
//
// The mail parts are percent-encoded like the toolkit's (a space is %20, a "+" is %2B), so the mail
// program shows them as typed. As in the toolkit's, the link must be an https address and the address one
// plain mail address; either is reported when the component is made, and a wrong one opens nothing.
// VerticalLayoutExpand is the toolkit's under the game's name.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "toolkit/ui/layout_expander.h"

namespace StudioWorbel::WorbelColors {

class LaunchLink : public Engine::Component {
    ENGINE_OBJECT(LaunchLink, Engine::Component)
public:
    std::string link;

    LaunchLink() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("link", link);
    }
    void OnClick();
    void ControlResult(bool pass);

protected:
    void OnCreate() override;
};

class SendMail : public Engine::Component {
    ENGINE_OBJECT(SendMail, Engine::Component)
public:
    std::string email = "support@worbel.example";
    std::string subject = "Bug report";
    std::string body;

    SendMail() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("email", email);
        v("subject", subject);
        v("body", body);
    }
    void OnClick();
    void Control(bool pass);

protected:
    void OnCreate() override;
};

class VerticalLayoutExpand : public Tools::VerticalLayoutExpand {
    ENGINE_OBJECT(VerticalLayoutExpand, Tools::VerticalLayoutExpand)
};

}  // namespace StudioWorbel::WorbelColors
