// Links and feedback mail: escaping of every mail form, the body's parts, the parental check in front,
// and the messages for a component without a button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/platform/application.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/popup/launch_link.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/ui/url_escape.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// Letters, digits and - _ . ~ pass unchanged; everything else is encoded byte by byte from UTF-8
// in upper-case hex. So ë becomes two groups, %C3%AB, and 日 becomes three. A space is %20 and
// never +, because mail programs would show the plus sign literally.
TEST(UrlEscape, MailPartsArePercentEncoded) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {{"Bug Android", "Bug%20Android"},
                 {"1 + 1", "1%20%2B%201"},
                 {"a&b=c", "a%26b%3Dc"},
                 {"why?", "why%3F"},
                 {"#1", "%231"},
                 {"Noël über 日本", "No%C3%ABl%20%C3%BCber%20%E6%97%A5%E6%9C%AC"},
                 {"line\nnext", "line%0Anext"},
                 {"safe-_.~AZaz09", "safe-_.~AZaz09"}};
    for (const Case& c : cases) EXPECT_EQ(EscapeURL(c.text), c.escaped) << c.text;
    // Only the subject and body are escaped. The address goes in as it stands, with its @.
    EXPECT_EQ(MailtoLink("help@example.org", "Bug report", "I like it + more"),
              "mailto:help@example.org?subject=Bug%20report&body=I%20like%20it%20%2B%20more");
}

// Replaces the opening of links by a recorder, so tests can compare what would have been opened.
// The handler captures the fixture, so TearDown clears it before the fixture goes away.
class LinksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        UrlOpener::SetHandler(nullptr);
        EngineTest::TearDown();
    }
    // Returns the component on an inactive object, so the caller can set the link or address first
    // and then activate it, which is when the component checks its data and looks for its button.
    // T needs a useParentalControl member; it is switched off here so that a click opens directly.
    template <class T>
    T* OnButton(const char* name, bool withButton = true) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        if (withButton) go->AddComponent<Button>();
        T* c = go->AddComponent<T>();
        c->useParentalControl = false;
        return c;
    }
    std::vector<std::string> opened;
};

TEST_F(LinksTest, LaunchLinkWithoutControlOpensOnFirstClick) {
    auto* link = OnButton<LaunchLink>("Link");
    link->link = "https://example.org";
    link->gameObject()->SetActive(true);
    link->GetComponent<Button>()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
}

TEST_F(LinksTest, ParentalCheckInFrontOpensOnlyOnPass) {
    auto* link = OnButton<LaunchLink>("Link");
    link->link = "https://example.org";
    // Switches the check back on before activation, since OnButton has turned it off.
    link->useParentalControl = true;
    link->gameObject()->SetActive(true);
    // A scene without a check window: the check answers no, nothing opens.
    link->GetComponent<Button>()->Press();
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, MailBodyAndLink) {
    // Registered before the component is activated, because the body is put together at that point
    // and includes this text.
    Resources::RegisterText("resources/mailinfo", R"({"type": "TextResource", "text": "App 1.0\n"})");
    auto* mail = OnButton<SendMail>("Mail");
    mail->email = "help@example.org";
    mail->gameObject()->SetActive(true);
    // The prompt, a rule of 74 dashes, the resource text, then device and system. The resource
    // text ends with its own newline, so none is added before "Device".
    const std::string expected = std::string("[Write your message above this line]") + "\n" +
                                 std::string(74, '-') + "\nApp 1.0\nDevice = " + Application::DeviceModel() +
                                 "\nOS = " + Application::OperatingSystem() + "\n";
    // Compared before the click: the body is ready once the component is active, and the click
    // only escapes and sends it.
    EXPECT_EQ(mail->infos, expected);
    mail->GetComponent<Button>()->Press();
    ASSERT_EQ(opened.size(), 1u);
    // A reverse search from position 0 can only match at the very start, so this is a prefix test.
    // The opening bracket of the body arrives as %5B.
    EXPECT_EQ(opened[0].rfind("mailto:help@example.org?subject=Bug%20Android&body=%5BWrite%20your", 0), 0u)
        << opened[0];
    // Neither a plus sign nor a raw space may survive. A plus in the device name would be %2B, so
    // one found here could only be a wrongly encoded space.
    EXPECT_EQ(opened[0].find('+'), std::string::npos);
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
}

TEST_F(LinksTest, ComponentsWithoutAButtonSayWhy) {
    // Activation alone must report the lack of a button, with a separate message for each
    // component.
    OnButton<LaunchLink>("NoButtonLink", false)->gameObject()->SetActive(true);
    OnButton<SendMail>("NoButtonMail", false)->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Button Component to launch."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Button Component to send."));
}

// Links and addresses come from data: a wrong one is an error naming the object when the component is
// made (not at the click), and its button then opens nothing.
TEST_F(LinksTest, WrongLinksAndAddressesAreErrorsWhenMadeAndOpenNothing) {
    // Both helpers hand back objects that are still inactive, so building the table logs no errors
    // from these components. Each one appears when the loop activates its object.
    auto link = [this](const char* name, const std::string& target) {
        auto* l = OnButton<LaunchLink>(name);
        l->link = target;
        return l->gameObject();
    };
    auto mail = [this](const char* name, const std::string& address) {
        auto* m = OnButton<SendMail>(name);
        m->email = address;
        return m->gameObject();
    };
    struct Case {
        GameObject* object;
        const char* error;
    };
    // Web links must be https and of limited length; the long one has 9020 characters. A question
    // mark in an address would start the mail fields early, letting the data add its own, and a
    // comma would name a second recipient. The expected texts are fragments, so the rest of each
    // message is left open.
    const Case cases[] = {
        {link("MailAsWeb", "mailto:a@example.org"),
         "LaunchLink on \"MailAsWeb\": \"mailto:a@example.org\" is not"},
        {link("PlainHttp", "http://example.org"),
         "LaunchLink on \"PlainHttp\": \"http://example.org\" is not"},
        {link("Long", "https://example.org/" + std::string(9000, 'a')),
         "LaunchLink on \"Long\": \"https://exa"},
        {mail("Injected", "support@worbel.example?attach=/etc/passwd&cc=x@example.org"),
         "SendMail on \"Injected\": \"support@worbel.example?attach=/etc/passwd&cc=x@example.org\" is not "
         "one"},
        {mail("Empty", ""), "SendMail on \"Empty\": \"\" is not one plain mail address"},
        {mail("Two", "a@example.org,b@example.org"), "SendMail on \"Two\""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so an error from an earlier object cannot satisfy the check.
        log.Clear();
        c.object->SetActive(true);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
        c.object->GetComponent<Button>()->Press();
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(opened.empty()) << opened.front();
}

// A dialog's link button whose element sends no text has no link: said when the dialog is built.
TEST_F(LinksTest, ADialogLinkWithoutItsElementIsAnErrorWhenBuilt) {
    auto* l = OnButton<LaunchLink>("Website");
    l->gameObject()->SetActive(true);
    // A null element stands for a dialog entry that sends nothing. The error has to come from this
    // call, before any click.
    l->OnInit(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LaunchLink on \"Website\": its dialog element gives no link"));
    DialogBox_DataElement text;
    text.text = "https://example.org/help";
    // The element's text becomes the link, so a component that first got no element can still be
    // given one later.
    l->OnInit(&text);
    l->GetComponent<Button>()->Press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
}
