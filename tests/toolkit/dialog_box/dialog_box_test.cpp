// Dialog boxes built from their asset: one window per asset, rows, translated labels, and each kind of
// button action (close, selector data, a link handed to a LaunchLink).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/popup/launch_link.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// Drives dialog boxes end to end through the engine's real resource loader, with JSON text
// registered in memory in place of files on disk. SetUp registers translations, templates, event
// data and a dialog asset, and each test hands an asset to the PooledDialogBox instance, which
// returns the window it built. The tests then look up objects by path under that window, press
// buttons and check labels, active state and opened links. System language and URL handler are
// global, so SetUp replaces both and TearDown puts them back before the base fixture shuts down.
class DialogBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetSystemLanguage(SystemLanguage::French);
        // Links are recorded rather than opened in a browser. The lambda captures this fixture, so
        // it must be removed before the fixture is destroyed.
        UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
        // Elements refer to these texts by category and entry index, and the language picks the
        // column: category 0, entry 1 in French gives "Notre site".
        Resources::RegisterText("resources/Translations/TranslationsAsset", R"({"type": "TranslationAsset",
            "langs": ["English", "French"], "categories": [{"name": "Dialog", "entries": [
              {"name": "Title", "texts": ["Parents", "Parents FR"]},
              {"name": "Site", "texts": ["Our website", "Notre site"]},
              {"name": "Close", "texts": ["Close", "Fermer"]}]}]})");
        Resources::RegisterText("templates/TestText", R"({"object": {"name": "Text",
            "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "Translation"}]}})");
        Resources::RegisterText("templates/TestButton", R"({"object": {"name": "Button",
            "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                                          {"type": "Translation"}]}]}})");
        // Unlike TestButton, this one carries a LaunchLink to receive the URL. Parental control is
        // off so that a press opens the link at once.
        Resources::RegisterText("templates/TestLinkButton", R"({"object": {"name": "Link",
            "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                           {"type": "Tools.LaunchLink", "useParentalControl": false}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                                          {"type": "Translation"}]}]}})");
        Resources::RegisterText("templates/TestRow", R"({"object": {"name": "Row",
            "components": [{"type": "RectTransform"}]}})");
        // "#content" points at the child whose id is "content", which is where elements are
        // placed. The default templates serve elements that name none of their own, such as Title,
        // Close and Stay.
        Resources::RegisterText("templates/TestWindow", R"({"object": {"name": "Window", "id": "w",
            "components": [{"type": "RectTransform"}, {"type": "DialogBoxTemplate", "contentTransform": "#content",
              "defaultButtonTemplate": "@templates/TestButton", "defaultTextTemplate": "@templates/TestText"}],
            "children": [{"name": "Content", "id": "content", "components": [{"type": "RectTransform"}]},
                         {"name": "Home", "components": [{"type": "ReturnHome"}]}]}})");
        // The label values are the keys that buttons name in idData: "site" leads to a string
        // holding a URL, "nothing" to a selector with an empty trigger list.
        Resources::RegisterText("resources/DialogBoxEventData/0Test", R"({"type": "DialogBoxEventData",
            "IsDefault": true, "elements": [
              {"label": {"value": "site"}, "kind": "String", "text": "https://example.org/site"},
              {"label": {"value": "nothing"}, "kind": "Selector", "triggers": []}]})");
        // Each label becomes the object's name, which the tests use in paths; the visible text
        // comes from the translation indices. Note therefore shows entry 2, the same text as the
        // Close button. The three buttons differ in their data: Site has an id and sendData, Stay
        // only an id, Close neither.
        Resources::RegisterText("resources/DialogBox/Parents", R"({"type": "DialogBox",
            "dialogBoxTemplate": "@templates/TestWindow", "elements": [
              {"type": "Text", "label": "Title", "text": {"category": 0, "entry": 0}},
              {"type": "Horizontal", "label": "Row", "horizontalTemplate": "@templates/TestRow", "elements": [
                {"type": "Button", "label": "Site", "sendData": true, "idData": {"value": "site"},
                 "buttonTemplate": "@templates/TestLinkButton", "buttonText": {"category": 0, "entry": 1}},
                {"type": "Text", "label": "Note", "text": {"category": 0, "entry": 2}}]},
              {"type": "Button", "label": "Close", "buttonText": {"category": 0, "entry": 2}},
              {"type": "Button", "label": "Stay", "idData": {"value": "nothing"}},
              {"type": "TemplateObject", "label": "Spacer", "imageTemplate": "@templates/TestRow"}]})");
        asset = Resources::Load<DialogBox>("DialogBox/Parents");
        // A fatal failure in SetUp makes the framework skip the test body, so tests can use the
        // asset without checking it again.
        ASSERT_NE(asset, nullptr);
    }
    void TearDown() override {
        UrlOpener::SetHandler(nullptr);
        Application::ClearSystemLanguage();
        EngineTest::TearDown();
    }
    // Resolves a slash-separated path from the window's root, for example
    // "Content/Row/Site/Label". A missing object gives null instead of a crash, which lets tests
    // assert absence as well as presence.
    GameObject* Part(DialogBoxTemplate* w, const std::string& path) {
        Transform* t = w->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    DialogBox* asset = nullptr;
    std::vector<std::string> opened;
};

TEST_F(DialogBoxTest, BuiltOnceFromItsAssetWithRowsAndTranslatedLabels) {
    DialogBoxTemplate* w = PooledDialogBox::Instance()->Show(asset);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsActive());
    // Showing the same asset again must return the same window. The child count below would be 2
    // if a second one had been built under the pool.
    EXPECT_EQ(PooledDialogBox::Instance()->Show(asset), w);
    EXPECT_EQ(PooledDialogBox::Instance()->gameObject()->transform()->childCount(), 1);

    ASSERT_NE(Part(w, "Content/Title"), nullptr);
    EXPECT_EQ(Part(w, "Content/Title")->GetComponent<Text>()->text, "Parents FR");
    ASSERT_NE(Part(w, "Content/Row/Site/Label"), nullptr);
    EXPECT_EQ(Part(w, "Content/Row/Site/Label")->GetComponent<Text>()->text, "Notre site");
    EXPECT_NE(Part(w, "Content/Row/Note"), nullptr);
    // After the row, elements go back to the content area.
    EXPECT_NE(Part(w, "Content/Close"), nullptr);
    EXPECT_NE(Part(w, "Content/Spacer"), nullptr);
    EXPECT_EQ(Part(w, "Content/Row/Close"), nullptr);
}

TEST_F(DialogBoxTest, ButtonsLinkCloseOrFireTheirData) {
    DialogBoxTemplate* w = PooledDialogBox::Instance()->Show(asset);
    ASSERT_NE(w, nullptr);
    auto* link = Part(w, "Content/Row/Site")->GetComponent<LaunchLink>();
    // The URL is already on the component before any press, so it was handed over while the window
    // was built.
    EXPECT_EQ(link->link, "https://example.org/site");
    Part(w, "Content/Row/Site")->GetComponent<Button>()->Press();
    // Comparing the whole list also catches a link opened twice by one press.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/site"});
    EXPECT_TRUE(w->IsActive());

    // Selector data: its triggers fire, and the window stays.
    Part(w, "Content/Stay")->GetComponent<Button>()->Press();
    EXPECT_TRUE(w->IsActive());

    // No data and no IDialogButton: the window closes through its ReturnHome.
    Part(w, "Content/Close")->GetComponent<Button>()->Press();
    EXPECT_FALSE(w->IsActive());
    // Reopening goes through the static entry point this time. The old pointer still serves
    // because closing only deactivated the window.
    DialogBox::Show(asset);
    EXPECT_TRUE(w->IsActive());
}

TEST_F(DialogBoxTest, AWindowShowsOnlyOnceItsElementsAreIn) {
    // A content area that sizes itself to its items when it is enabled: built shown, it would measure
    // before any element was added.
    Resources::RegisterText("templates/GrowingWindow", R"({"object": {"name": "Window",
        "components": [{"type": "RectTransform"}, {"type": "DialogBoxTemplate", "contentTransform": "#content",
          "defaultTextTemplate": "@templates/TestText"}],
        "children": [{"name": "Content", "id": "content", "components": [{"type": "RectTransform"},
          {"type": "VerticalLayoutGroup", "childControlHeight": true, "spacing": 10},
          {"type": "LayoutExpander", "itemSize": 50}]}]}})");
    Resources::RegisterText("resources/DialogBox/Growing", R"({"type": "DialogBox",
        "dialogBoxTemplate": "@templates/GrowingWindow", "elements": [
          {"type": "Text", "label": "One", "text": {"category": 0, "entry": 0}},
          {"type": "Text", "label": "Two", "text": {"category": 0, "entry": 1}}]})");
    auto* growing = Resources::Load<DialogBox>("DialogBox/Growing");
    ASSERT_NE(growing, nullptr);
    DialogBoxTemplate* w = PooledDialogBox::Instance()->Show(growing);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Part(w, "Content"), nullptr);
    // Two items of 50 plus one gap of 10 make 110. Measuring after only the first element would
    // give 50.
    EXPECT_EQ(Part(w, "Content")->GetComponent<RectTransform>()->sizeDelta.y, 110.0f);
}

TEST_F(DialogBoxTest, AnAssetWithoutAWindowTemplateIsReportedAndShowsNothing) {
    Resources::RegisterText("resources/DialogBox/Broken", R"({"type": "DialogBox", "elements": []})");
    auto* broken = Resources::Load<DialogBox>("DialogBox/Broken");
    ASSERT_NE(broken, nullptr);
    // The asset itself loads without a template, so the failure surfaces only here: null is
    // returned and the log names the absent field.
    EXPECT_EQ(PooledDialogBox::Instance()->Show(broken), nullptr);
    EXPECT_TRUE(log.Contains("dialogBoxTemplate"));
}
