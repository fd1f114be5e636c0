// End to end in French: the autoplay child plays one world with the game set to French (as
// `--language fr` does); at every screenshot the labels on screen read as the table's French texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/scene_probe.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"
#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "toolkit/translation/translation.h"

namespace StudioWorbel::WorbelColors::App {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

TEST(AutoplayLanguage, FrenchLabelsOnEveryScreenshot) {
    const auto base = std::filesystem::temp_directory_path() / ("worbel-fr-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    Engine::Application::SetPersistentDataPath((base / "data").string());
    Engine::Application::SetSystemLanguage(Engine::Application::LanguageOfLocale("fr"));
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{
            .headless = true, .screenWidth = kWidth, .screenHeight = kHeight, .seed = 3});
        ASSERT_TRUE(Engine::Display::Open(kWidth, kHeight, true));
        Engine::Screen::SetSize(kWidth, kHeight);

        auto* table = Tools::TranslationAsset::LoadBuiltIn();
        ASSERT_NE(table, nullptr);
        const int fr = table->GetActiveLangIndex();
        ASSERT_EQ(table->GetActiveLang(), Engine::SystemLanguage::French);

        std::map<std::string, int> frenchLabels;  // screenshot -> labels that read as French
        std::set<std::string> seen;
        std::vector<std::string> wrong;
        AutoplayOptions options{.worlds = {"Farm"}, .outDir = (base / "shots").string(), .progress = nullptr};
        options.onMilestone = [&](const Milestone& m) {
            if (m.screenshot.empty()) return;
            int count = 0;
            for (Tools::Translation* t : FindAll<Tools::Translation>()) {
                if (!t->gameObject()->activeInHierarchy() || t->category < 0) continue;
                const std::string french = table->GetText(t->category, t->entry, fr).value_or("?");
                const std::string english = table->GetText(t->category, t->entry, 0).value_or("?");
                for (const auto& label : t->texts()) {
                    if (!label) continue;
                    if (label->text != french)
                        wrong.push_back(m.name + ": \"" + label->text + "\"");
                    else if (french != english)
                        ++count;
                    seen.insert(label->text);
                }
            }
            frenchLabels[m.screenshot] = count;
        };
        Autoplay play(runtime, options);
        const AutoplayResult result = play.Run();
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(wrong.empty()) << wrong.front();
        ASSERT_GE(frenchLabels.size(), 5u);
        for (const auto& [shot, count] : frenchLabels) {
            EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
            EXPECT_GT(count, 0) << shot << " shows no French label";
        }
        for (const char* expected : {"Jouer : Ferme", "Ferme", "Mixer", "Balle", "Toucher", "Menu"})
            EXPECT_TRUE(seen.count(expected)) << expected;
    }
    Engine::Application::ClearSystemLanguage();
    Engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
