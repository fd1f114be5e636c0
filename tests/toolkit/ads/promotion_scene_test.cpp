// The promotion panel of the game's own data ("PromotionTest"), driven against a loopback server: the
// game's stamp removes itself, the panel still fills and shows.
#include "engine/core/scene.h"
#include "toolkit/ads/promotion_fixture.h"

using namespace PromotionTest;
using StudioWorbel::Ads::AdsDownloader;

namespace {

class PromotionScene : public PromotionServer {};

TEST_F(PromotionScene, RunsInTheGameDataAlthoughTheStampRemovesItself) {
    Engine::SceneManager::LoadScene("PromotionTest");
    Frames(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "the scene loads cleanly";
    EXPECT_EQ(Engine::GameObject::Find("Stamp"), nullptr) << "the game's stamp removed itself";

    AdsDownloader* d = AdsDownloader::Instance();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->appIdentifiers.size(), 7u);
    ASSERT_EQ(d->app_Icons.size(), 6u);
    EXPECT_FALSE(d->panel->activeSelf());
    d->_link = Url("");
    Refresh(d);
    ASSERT_TRUE(d->isReady);

    // This game is group 3 of the data: its own icon and link are left out.
    EXPECT_EQ(d->indexOfIdentifier(), 3);
    EXPECT_EQ(d->slotLinks(),
              (std::vector<std::string>{"https://store.example/app0", "https://store.example/app1",
                                        "https://store.example/app2", "https://store.example/app4",
                                        "https://store.example/app5", "https://store.example/app6"}));
    auto* face = d->app_Icons[3]->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
    ASSERT_TRUE(face->sprite);
    EXPECT_EQ(face->sprite->texture->width(), 4 + 3) << "slot 3 shows app 4's icon";
    auto* link = d->app_Icons[3]->GetComponent<StudioWorbel::Tools::LaunchLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->link, "https://store.example/app4");
    ASSERT_TRUE(d->videoAdLink);
    EXPECT_EQ(d->videoAdLink->link, "https://store.example/app0");
    EXPECT_TRUE(d->Display());
    EXPECT_TRUE(d->panel->activeSelf());
    d->ManualHide();
    Frames(20);
    EXPECT_FALSE(d->panel->activeSelf());
    EXPECT_FALSE(d->videoPolling());
    EXPECT_TRUE(OutsideCache().empty());
}

}  // namespace
