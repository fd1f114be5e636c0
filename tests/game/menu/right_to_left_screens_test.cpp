// The grown-ups' screens with their real data in Arabic: the parental check and the parents' corner
// are laid out right to left (close button at the left, button rows from the right) while the keypad
// keeps 0-9 left to right; a tap at the mirrored close button closes the check. In English they stay
// as authored. Guards the marks the screens' data carries (LayoutMirror), whoever rebuilds the screens.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/ui/layout_mirror.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/popup/parental_check_manager.h"

using namespace Engine;
using namespace StudioWorbel;

namespace {

constexpr float kDt = 1.0f / 30.0f;

class RightToLeftScreensTest : public EngineTest, public testing::WithParamInterface<SystemLanguage> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        Application::SetSystemLanguage(GetParam());
        StoredSettings::DeleteAll();
    }
    void TearDown() override {
        Application::ClearSystemLanguage();
        LayoutMirror::SetRightToLeft(false);
        StoredSettings::DeleteAll();
        EngineTest::TearDown();
    }
    // The on-screen rectangle of `root`'s descendant at `path` (of `root` itself for an empty path).
    static Rect At(GameObject* root, const std::string& path) {
        Transform* t = !root ? nullptr : path.empty() ? root->transform() : root->transform()->Find(path);
        auto* rt = t ? t->GetComponent<RectTransform>() : nullptr;
        return rt ? rt->worldRect() : Rect{-1, -1, 0, 0};
    }
};

TEST_P(RightToLeftScreensTest, TheGrownUpsScreensReadInTheLanguagesDirection) {
    const bool rtl = GetParam() == SystemLanguage::Arabic;
    SceneManager::LoadScene("Menu");
    Frames(60, kDt);
    Transform* corner = GameObject::Find("MenuUI")->transform()->Find("ParentsCorner");
    ASSERT_NE(corner, nullptr);
    corner->gameObject()->GetComponent<Button>()->Press();
    Frames(20, kDt);
    auto* check = Tools::ParentalCheckManager::Instance();
    ASSERT_TRUE(check->IsShown());
    GameObject* window = GameObject::Find("ParentalCheck/Panel/Window");
    ASSERT_NE(window, nullptr);
    const float middle = At(window, "").Center().x;
    ASSERT_GT(middle, 600.0f);
    const Rect close = At(window, "Close");
    EXPECT_EQ(close.Center().x < middle, rtl) << "close button at x " << close.x;
    EXPECT_EQ(At(window, "Erase").Center().x < middle, rtl);
    GameObject* keys = GameObject::Find("ParentalCheck/Panel/Window/Keys");
    EXPECT_LT(At(keys, "1").x, At(keys, "2").x) << "the keypad reads 0-9 left to right";
    // A finger on the close button where it is drawn closes the check.
    InputInjector::Click(close.Center());
    Frames(20, kDt);
    EXPECT_FALSE(check->IsShown());

    auto* box = Resources::Load<Tools::DialogBox>("DialogBox/ParentsCorner");
    ASSERT_NE(box, nullptr);
    Tools::DialogBox::Show(box);
    Frames(20, kDt);
    Tools::DialogBoxTemplate* shown = Tools::PooledDialogBox::Instance()->Window(box);
    ASSERT_NE(shown, nullptr);
    GameObject* dialog = shown->gameObject();
    const float dialogMiddle = At(dialog, "Window").Center().x;
    ASSERT_GT(dialogMiddle, 600.0f);
    EXPECT_EQ(At(dialog, "Window/Close").Center().x < dialogMiddle, rtl);
    // The first button of a row stands where a reader starts.
    EXPECT_EQ(At(dialog, "Window/Content/Row1/Rate").x > At(dialog, "Window/Content/Row1/Message").x, rtl);
}

INSTANTIATE_TEST_SUITE_P(Languages, RightToLeftScreensTest,
                         testing::Values(SystemLanguage::Arabic, SystemLanguage::English),
                         [](const testing::TestParamInfo<SystemLanguage>& info) {
                             return std::string(SystemLanguageName(info.param));
                         });

}  // namespace
