// The game's link and mail buttons check their data as the toolkit's do: a wrong link or address is an
// error naming the object when it is made, and a passed parental check opens nothing for it.
#include "game/shared_copy/ui/links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

TEST_F(EngineTest, GameLinksRefuseWrongLinksAndAddressesWhenMade) {
    std::vector<std::string> opened;
    UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    GameObject* web = GameObject::Create("Web");
    web->SetActive(false);
    web->AddComponent<Button>();
    auto* link = web->AddComponent<LaunchLink>();
    link->link = "mailto:a@example.org";
    GameObject* post = GameObject::Create("Post");
    post->SetActive(false);
    post->AddComponent<Button>();
    auto* mail = post->AddComponent<SendMail>();
    mail->email = "a@example.org&cc=b@example.org";
    web->SetActive(true);
    post->SetActive(true);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "LaunchLink on \"Web\": \"mailto:a@example.org\" is not an https"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "SendMail on \"Post\": \"a@example.org&cc=b@example.org\" is not"));
    link->ControlResult(true);  // as if the parents had passed the check
    mail->Control(true);
    mail->email = "help@example.org";
    mail->Control(true);
    UrlOpener::SetHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:help@example.org?subject=Bug%20report&body="});
}
