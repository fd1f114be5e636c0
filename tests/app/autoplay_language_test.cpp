// End to end in French: the autoplay child plays one world with the game set to French (as
// `--language fr` does); at every screenshot the labels on screen read as the table's French texts, and
// back in the menu the grown-ups' button and its parental check speak French on screen too.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/scene_probe.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "toolkit/translation/translation.h"

namespace StudioWorbel::WorbelColors::App {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

TEST(AutoplayLanguage, FrenchLabelsOnEveryScreenshot) {
    // The process id keeps test processes running side by side out of each other's files;
    // remove_all clears what an earlier process with the same id left behind.
    const auto base = std::filesystem::temp_directory_path() / ("worbel-fr-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    Engine::Application::SetPersistentDataPath((base / "data").string());
    Engine::Application::SetSystemLanguage(Engine::Application::LanguageOfLocale("fr"));
    {
        // The enclosing block destroys the runtime before the language and data path are reset and
        // the directory is deleted.
        Engine::Runtime runtime(Engine::RuntimeOptions{
            .headless = true, .screenWidth = kWidth, .screenHeight = kHeight, .seed = 3});
        ASSERT_TRUE(Engine::Display::Open(kWidth, kHeight, true));
        Engine::Screen::SetSize(kWidth, kHeight);

        auto* table = Tools::TranslationAsset::LoadBuiltIn();
        ASSERT_NE(table, nullptr);
        // The index of the French column, used by look() to fetch the expected texts; the
        // assertion after it confirms that the active language really is French.
        const int fr = table->GetActiveLangIndex();
        ASSERT_EQ(table->GetActiveLang(), Engine::SystemLanguage::French);

        std::map<std::string, int> frenchLabels;  // screenshot -> labels that read as French
        std::set<std::string> seen;
        std::vector<std::string> wrong;
        // Checks the labels on screen and returns how many prove the translation: those that read
        // as French where the French differs from the English. A word spelled alike in both
        // languages passes but is not counted. Mismatches are collected in `wrong` instead of
        // asserted, so the run goes on and they are judged at the end.
        auto look = [&](const std::string& where) {
            int count = 0;
            for (Tools::Translation* t : FindAll<Tools::Translation>()) {
                if (!t->gameObject()->activeInHierarchy() || t->category < 0) continue;
                // A text missing from the table becomes "?", so a label with any other content is
                // reported as wrong.
                const std::string french = table->GetText(t->category, t->entry, fr).value_or("?");
                const std::string english = table->GetText(t->category, t->entry, 0).value_or("?");
                for (const auto& label : t->texts()) {
                    if (!label) continue;
                    if (label->text != french)
                        wrong.push_back(where + ": \"" + label->text + "\"");
                    else if (french != english)
                        ++count;
                    seen.insert(label->text);
                }
            }
            return count;
        };
        AutoplayOptions options{.worlds = {"Farm"}, .outDir = (base / "shots").string(), .progress = nullptr};
        options.onMilestone = [&](const Milestone& m) {
            // Milestones without a screenshot are not examined.
            if (!m.screenshot.empty()) frenchLabels[m.screenshot] = look(m.name);
        };
        Autoplay play(runtime, options);
        const AutoplayResult result = play.Run();
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_GE(frenchLabels.size(), 5u);
        int menuShots = 0;
        for (const auto& [shot, count] : frenchLabels) {
            EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
            // Only menu shots must show a French label; other shots may count zero, though a wrong
            // label there still fails the test at the end.
            if (shot.find("menu") != std::string::npos) {
                ++menuShots;
                EXPECT_GT(count, 0) << shot << " shows no French label";
            }
        }
        EXPECT_GT(menuShots, 0);

        // Back home: the grown-ups' button, then its check, on one more screenshot.
        Engine::GameObject* menuUi = Engine::GameObject::Find("MenuUI");
        ASSERT_NE(menuUi, nullptr);
        menuUi->transform()->Find("ParentsCorner")->gameObject()->GetComponent<Engine::Button>()->Press();
        // Ten frames of 1/30 s give the check a third of a second to appear.
        runtime.StepFrames(10, 1.0f / 30.0f);
        const std::string checkShot = (base / "shots" / "parental-check.png").string();
        auto job = Engine::ScreenCapture::CaptureScreenshot(checkShot);
        EXPECT_GE(look("parental check"), 3);
        // The capture is requested first; frames are then stepped and pending writes awaited
        // before the job's result is read.
        runtime.StepFrames(2, 1.0f / 30.0f);
        Engine::ScreenCapture::WaitForPendingWrites();
        EXPECT_TRUE(job->succeeded()) << job->error();
        // The message is evaluated only on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(wrong.empty()) << wrong.front();
        for (const char* expected :
             {"Parents", "Pour les adultes : tapez votre année de naissance", "Effacer"})
            EXPECT_TRUE(seen.count(expected)) << expected;
    }
    Engine::Application::ClearSystemLanguage();
    Engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
