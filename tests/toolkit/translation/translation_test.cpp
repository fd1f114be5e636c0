// Translation tables: the active language and its Chinese mappings, bounded look-ups, the authoring
// operations, labels bound by Translation, images by ImageSwap, and the table read from data.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/platform/application.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_mirror.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "toolkit/translation/translation.h"
#include "toolkit/translation/translation_asset.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {
// Exercises translation tables: how a language is picked from the device and then kept, how
// look-ups fall back, how tables are edited, and how labels and images take their content when
// enabled. Tables built here hold one entry, "Play" in "Menu", whose text for each language is
// "play-" plus the language name, so a result reveals the column it came from. The device language
// and the reading direction are shared by the whole process, so the fixture puts them back after
// each test. Tests that depend on the device set its language before the first query, because the
// table caches its choice.
TranslationAsset* Table(std::vector<SystemLanguage> langs) {
    auto* asset = Resources::CreateInMemory<TranslationAsset>();
    asset->langs = langs;
    TranslationCategory menu{"Menu", {}};
    std::vector<std::string> texts;
    for (SystemLanguage l : langs) texts.push_back("play-" + std::string(SystemLanguageName(l)));
    menu.entries.push_back(TranslationEntry{"Play", texts});
    asset->categories.push_back(menu);
    return asset;
}
}  // namespace

class TranslationTest : public EngineTest {
protected:
    void TearDown() override {
        Application::ClearSystemLanguage();
        // Choosing a language also sets the layout direction, so a table shown in Arabic would
        // otherwise leave later tests mirrored.
        LayoutMirror::SetRightToLeft(false);
        EngineTest::TearDown();
    }
};

TEST_F(TranslationTest, ActiveLanguageFromTheDevice) {
    using L = SystemLanguage;
    // The rows fix the Chinese mapping: both written forms accept a plain Chinese column, while
    // plain Chinese accepts Simplified but not Traditional and goes to English instead. The German
    // row has no English column either: English is still reported as active, and the look-up gives
    // no text.
    struct Case {
        L device;
        std::vector<L> langs;
        L active;
        std::optional<std::string> text;
    } cases[] = {
        {L::French, {L::English, L::French}, L::French, "play-French"},
        {L::ChineseTraditional, {L::English, L::Chinese}, L::Chinese, "play-Chinese"},
        {L::ChineseSimplified, {L::English, L::Chinese}, L::Chinese, "play-Chinese"},
        {L::Chinese, {L::English, L::ChineseSimplified}, L::ChineseSimplified, "play-ChineseSimplified"},
        {L::Chinese, {L::English, L::ChineseTraditional}, L::English, "play-English"},
        {L::German, {L::French, L::Spanish}, L::English, std::nullopt},
        {L::Unknown, {L::French, L::English}, L::English, "play-English"},
    };
    for (const Case& c : cases) {
        Application::SetSystemLanguage(c.device);
        // A new table for each row, since the language chosen by the previous one stays cached in
        // its table.
        TranslationAsset* t = Table(c.langs);
        EXPECT_EQ(t->GetActiveLang(), c.active) << SystemLanguageName(c.device);
        EXPECT_EQ(t->GetText(0, 0), c.text) << SystemLanguageName(c.device);
        // Chosen once: a later device change does not move it.
        Application::SetSystemLanguage(L::Japanese);
        EXPECT_EQ(t->GetActiveLang(), c.active);
    }
}

// An entry that lacks the active language shows its English text instead of a blank label, and says so
// once per entry and language; without English it stays empty, still with one warning.
TEST_F(TranslationTest, AMissingTranslationFallsBackToEnglishWithOneWarning) {
    using L = SystemLanguage;
    struct Case {
        const char* what;
        std::vector<L> langs;
        std::vector<std::string> texts;
        std::string shown;
        const char* warning;
    } cases[] = {
        {"fewer texts than languages",
         {L::English, L::French},
         {"Play"},
         "Play",
         "entry \"Play\" of category \"Menu\" has no text in French; the English text is shown"},
        {"an empty slot",
         {L::French, L::English},
         {"", "Play"},
         "Play",
         "has no text in French; the English"},
        {"no English to fall back on", {L::Spanish, L::French}, {"Jugar"}, "", "no text in French; it stays"},
    };
    Application::SetSystemLanguage(L::French);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, so that the count of one warning below belongs to this case
        // alone.
        log.Clear();
        TranslationAsset* t = Table(c.langs);
        // Replaces the generated texts with an incomplete row. In the first case French is
        // language 1 but there is a single text, so its index lies past the end of the row; in the
        // second the slot exists but is empty.
        t->categories[0].entries[0].texts = c.texts;
        EXPECT_EQ(t->GetText(0, 0), c.shown);
        // Asked a second time to show that the fallback text is repeated while the warning is not.
        EXPECT_EQ(t->GetText(0, 0), c.shown);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
    }
}

TEST_F(TranslationTest, ForcedLanguageAndReset) {
    Application::SetSystemLanguage(SystemLanguage::French);
    TranslationAsset* t = Table({SystemLanguage::English, SystemLanguage::French, SystemLanguage::Spanish});
    t->SetCachedLang(SystemLanguage::Spanish);
    EXPECT_EQ(t->GetActiveLang(), SystemLanguage::Spanish);
    // Unknown serves as "nothing cached": it is what CachedLang() reports right after the reset,
    // and the next GetActiveLang() chooses from the device again, here French.
    t->SetCachedLang(SystemLanguage::Unknown);
    EXPECT_EQ(t->CachedLang(), SystemLanguage::Unknown);
    EXPECT_EQ(t->GetActiveLang(), SystemLanguage::French);
}

// The screens read in the direction of the language shown, not of the device: a Hebrew device shown
// English (not listed) reads left to right.
TEST_F(TranslationTest, TheLanguageShownSetsTheReadingDirection) {
    using L = SystemLanguage;
    // Arabic comes first on purpose of the check: the French and Hebrew rounds must switch the
    // direction back, not merely find it at its default. The later pairs take their type from the
    // first element.
    for (auto [device, rightToLeft] : {std::pair{L::Arabic, true}, {L::French, false}, {L::Hebrew, false}}) {
        Application::SetSystemLanguage(device);
        // Called for its side effect: picking the language is what sets the direction, so the
        // result is not needed.
        Table({L::English, L::French, L::Arabic})->GetActiveLang();
        EXPECT_EQ(LayoutMirror::RightToLeft(), rightToLeft) << SystemLanguageName(device);
    }
}

TEST_F(TranslationTest, LookUpsOutOfRangeGiveNothing) {
    TranslationAsset* t = Table({SystemLanguage::English});
    EXPECT_EQ(t->GetText(0, 0, 0), "play-English");
    // Each row puts one of the three indices just outside its range of a single element, at -1 or
    // 1, and leaves the other two valid, so every bound is tested by itself.
    for (auto [c, e, l] : {std::tuple{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        EXPECT_EQ(t->GetText(c, e, l), std::nullopt) << c << " " << e << " " << l;
    // Without a table, ToString() gives a fixed message instead of reaching through a null asset.
    TranslationData none;
    EXPECT_EQ(none.ToString(), "No translation file found");
    TranslationData bound{t, 0, "Menu", 0, "Play"};
    EXPECT_EQ(bound.ToString(), "play-English");
}

TEST_F(TranslationTest, AuthoringOperations) {
    TranslationAsset* t = Table({SystemLanguage::English, SystemLanguage::French});
    // A copy, to prove that adding a language and removing it again leaves the texts exactly as
    // they were.
    const auto before = t->categories[0].entries[0].texts;
    EXPECT_TRUE(t->AddLanguage(SystemLanguage::German));
    EXPECT_FALSE(t->AddLanguage(SystemLanguage::German));
    // Adding a language to the table also widens its existing entries, here from 2 texts to 3,
    // which keeps text positions matched to langs.
    EXPECT_EQ(t->categories[0].entries[0].NbLang(), 3);
    EXPECT_TRUE(t->RemoveLanguage(SystemLanguage::German));
    EXPECT_EQ(t->categories[0].entries[0].texts, before);
    EXPECT_FALSE(t->RemoveLanguage(SystemLanguage::German));

    // An empty name is replaced by "Category". Names already in use are refused, both here and
    // when renaming, and a refused rename leaves the old name in place.
    EXPECT_TRUE(t->AddCategory(""));
    EXPECT_EQ(t->categories.back().name, "Category");
    EXPECT_FALSE(t->AddCategory("Menu"));
    EXPECT_FALSE(t->RenameCategory("Category", "Menu"));
    EXPECT_EQ(t->categories.back().name, "Category");
    EXPECT_TRUE(t->RenameCategory("Category", "Dialogs"));
    // Of two categories with one name (as a hand-edited file may hold), the last is renamed.
    t->categories.push_back(TranslationCategory{"Dialogs", {}});
    EXPECT_TRUE(t->RenameCategory("Dialogs", "Popups"));
    EXPECT_EQ(t->categories[1].name, "Dialogs");
    EXPECT_EQ(t->categories[2].name, "Popups");

    std::vector<TranslationEntry> merge{{"Play", {"Go", "Allez"}}, {"Quit", {"Quit", "Quitter"}}};
    // CheckMerge counts the incoming entries whose names the category already has: Play is there
    // and Quit is not, so 1. An unknown category gives -1, which keeps it distinct from 0
    // conflicts.
    EXPECT_EQ(t->CheckMerge("Menu", merge), 1);
    EXPECT_EQ(t->CheckMerge("Nope", merge), -1);
    // Refused because the entry brings one text while the table has two languages.
    EXPECT_FALSE(t->MergeCategory("Menu", {{"Bad", {"one text only"}}}, true));
    // Without overwriting, Play keeps its own text and Quit alone is added, which makes two
    // entries.
    EXPECT_TRUE(t->MergeCategory("Menu", merge, false));
    EXPECT_EQ(t->categories[0].entries[0].texts[0], "play-English");
    EXPECT_EQ(t->categories[0].NbEntries(), 2);
    EXPECT_TRUE(t->MergeCategory("Menu", merge, true));
    // Each replaced entry moves to the end, in the order given.
    ASSERT_EQ(t->categories[0].NbEntries(), 2);
    EXPECT_EQ(t->categories[0].entries[0].name, "Play");
    EXPECT_EQ(t->categories[0].entries[0].texts[0], "Go");
    EXPECT_EQ(t->categories[0].entries[1].name, "Quit");
    EXPECT_TRUE(t->MergeCategory("Menu", {{"Play", {"Run", "Cours"}}}, true));
    EXPECT_EQ(t->categories[0].entries[0].name, "Quit") << "replaced, not in place: appended";
    EXPECT_EQ(t->categories[0].entries[1].texts[0], "Run");
    EXPECT_TRUE(t->ClearCategory("Menu"));
    EXPECT_EQ(t->categories[0].NbEntries(), 0);
    EXPECT_TRUE(t->RemoveCategory("Menu"));
    EXPECT_FALSE(t->ClearCategory("Menu"));
}

TEST_F(TranslationTest, LabelsFromTheShippedTableWithFontAndFallbacks) {
    // Registered under this path before the label is enabled, because the Translation component
    // below is given indices but no table. The texts follow the order of langs, so the Japanese
    // one is the second.
    Resources::RegisterText("resources/Translations/TranslationsAsset", R"({
        "type": "TranslationAsset", "langs": ["English", "Japanese"],
        "fonts": [{"lang": "Japanese", "path": "cjk.ttf"}],
        "categories": [{"name": "Menu", "entries": [{"name": "Play", "texts": ["Play", "あそぶ"]}]}]})");
    Application::SetSystemLanguage(SystemLanguage::Japanese);
    GameObject* go = GameObject::Create("Label");
    // Inactive until the indices are set, since the label is filled in as the component is
    // enabled.
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    text->text = "authored";
    auto* tr = go->AddComponent<Translation>();
    tr->category = 0;
    tr->entry = 0;
    go->SetActive(true);
    EXPECT_EQ(text->text, "あそぶ");
    EXPECT_EQ(text->fontPath, "cjk.ttf");

    // The table has one entry, so index 5 is out of range; the label is then emptied instead of
    // keeping the text of the previous entry.
    tr->entry = 5;
    tr->Reenable();
    EXPECT_EQ(text->text, "");

    GameObject* unbound = GameObject::Create("Unbound");
    auto* kept = unbound->AddComponent<Text>();
    kept->text = "authored";
    // Added to an active object with no indices set, so it is enabled unbound and has to leave the
    // authored text alone.
    unbound->AddComponent<Translation>();
    EXPECT_EQ(kept->text, "authored");
}

TEST_F(TranslationTest, ImageSwapUsesTheDeviceLanguageWithEnglishFallback) {
    auto* french = Resources::CreateInMemory<Sprite>();
    auto* english1 = Resources::CreateInMemory<Sprite>();
    auto* english2 = Resources::CreateInMemory<Sprite>();
    Application::SetSystemLanguage(SystemLanguage::Japanese);
    GameObject* go = GameObject::Create("Img");
    go->SetActive(false);
    auto* image = go->AddComponent<Image>();
    auto* swap = go->AddComponent<ImageSwap>();
    swap->Traduction = {{french, SystemLanguage::French},
                        {english1, SystemLanguage::English},
                        {english2, SystemLanguage::English}};
    go->SetActive(true);
    // There is no Japanese sprite, so English is used; of the two English sprites the later one in
    // the list wins.
    EXPECT_EQ(image->sprite.Get(), english2);
    // The sprite is chosen on enabling, so the object is switched off and on around the change of
    // device language. Unlike a table, the component does not hold on to its first choice.
    go->SetActive(false);
    Application::SetSystemLanguage(SystemLanguage::French);
    go->SetActive(true);
    EXPECT_EQ(image->sprite.Get(), french);
}
