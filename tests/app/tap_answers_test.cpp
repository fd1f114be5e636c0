// No tap without an answer, tried as a child does it: injected fingers on the real scenes, headless, at a
// small screen. The mixing recipes pick their colour, a swipe over the album turns photos and not the
// scene, the shutter flashes and sends the photo to the album, a short tap on the bin says "hold it",
// taps on plain ground or sky sparkle, a thrown ball whooshes, and the menu reopens on the world just
// played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/scene_probe.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/guid.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/camera/camera_manned.h"
#include "game/effects/hold_to_confirm.h"
#include "game/flow/game_mode.h"
#include "game/menu/menu_fold_unfold.h"
#include "game/painting/color_mix.h"
#include "game/painting/painter.h"
#include "game/photos/galerie.h"
#include "game/photos/photo_flash.h"
#include "game/photos/screen_shoot_overview.h"
#include "game/reactions/reactions.h"
#include "game/sequence/tap_sparkle.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors::App {
namespace {

using Engine::Vec2;
using States = GameMode::States;
// Points given to the injector are in pixels of this screen with y growing upwards: the tests
// below find sky at 0.92 of the height and ground at 0.2.
constexpr int kW = 640;
constexpr int kH = 360;
// Game time per step. Seconds turn into frame counts by dividing by this and cutting the fraction,
// so a count can come out one lower than the exact quotient.
constexpr float kDt = 1.0f / 30.0f;

// Gives each test its own data directory and its own headless runtime, so photos saved by one test
// never show up in the album of another. The helpers only move time through Frames, which keeps a
// test free of wall-clock waits.
class TapAnswersInPlay : public testing::Test {
protected:
    // The data path is set before the runtime is built, so whatever the game reads at start
    // already comes from the test's own directory. A failed assertion here makes gtest skip the
    // test body, while TearDown still runs.
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps the tests of one run
        // apart.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("worbel-taps-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a run that ended before its TearDown may have left a
        // directory of the same name with photos in it.
        std::filesystem::remove_all(dataDir_);
        Engine::Application::SetPersistentDataPath(dataDir_.string());
        // The fixed seed, like the fixed step, makes random choices repeat from run to run.
        runtime_ = std::make_unique<Engine::Runtime>(
            Engine::RuntimeOptions{.headless = true, .screenWidth = kW, .screenHeight = kH, .seed = 7});
        ASSERT_TRUE(Engine::Display::Open(kW, kH, true));
        Engine::Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        // The runtime goes first, while its directory and data path still stand; anything it
        // writes on the way out is then removed with the rest.
        runtime_.reset();
        Engine::Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir_);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Step(kDt);
    }
    // Polls before each step and once more after the last one, so a condition that already holds
    // costs no frame and one that comes true in the final frame still counts. The limit is in game
    // seconds, at about 30 polls each.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static States State() { return GameMode::Instance()->currentState(); }

    // A finger down and up on one point, a few frames apart.
    void Tap(Vec2 p, int heldFrames = 2) {
        Engine::InputInjector::TouchBegin(0, p);
        // The frames between down and up let the game see press and release in separate steps. Two
        // frames are about 0.07 s, far below the 1.3 s that the bin test uses for a hold.
        Frames(heldFrames);
        Engine::InputInjector::TouchEnd(0);
        Frames(2);
    }
    // A slow swipe: the finger goes down, moves in `steps` frames and lifts.
    void Swipe(Vec2 from, Vec2 to, int steps = 12) {
        Engine::InputInjector::TouchBegin(0, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast avoids an integer division, which would give 0 until the last step. With 12
            // steps, i = 3 puts the finger a quarter of the way along and i = 12 puts it on `to`.
            Engine::InputInjector::TouchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Engine::InputInjector::TouchEnd(0);
        Frames(2);
    }
    // Taps the control once it is shown, on top and still; false when it never is.
    bool TapControl(Engine::GameObject* control, float seconds = 4.0f) {
        std::optional<Vec2> p, last;
        int steady = 0;
        const bool ready = Until(
            [&] {
                p = control ? UiTapPoint(control) : std::nullopt;
                // Counts polls in a row in which the point moved less than half a pixel; a missing
                // point or a larger move starts again from 0. The first poll has no `last`, so
                // reaching 3 takes at least four polls, and a control still sliding in is not
                // tapped where it no longer is.
                steady = p && last && (*p - *last).Length() < 0.5f ? steady + 1 : 0;
                last = p;
                return steady >= 3;
            },
            seconds);
        if (ready) Tap(*p);
        return ready;
    }
    bool TapControl(const std::string& name, float seconds = 4.0f) {
        // The name is looked up once, before the waiting starts, so the object must exist by now.
        // A name that finds nothing uses up the whole wait and then returns false.
        return TapControl(FindObject(name), seconds);
    }
    static int LiveNamed(const std::string& name) {
        int n = 0;
        for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects()) n += go->name() == name;
        return n;
    }

    // For EndStatic the state is forced, which skips playing the level through. For other states
    // the level has to arrive there by itself, within 15 s of game time.
    void OpenLevelAt(const std::string& world, States state) {
        Engine::SceneManager::LoadScene(world);
        Frames(5);
        if (state == States::EndStatic) {
            GameMode::Instance()->ChangeState(States::EndStatic);
            Frames(20);
        } else {
            ASSERT_TRUE(Until([&] { return State() == state; }, 15.0f));
            Frames(10);
        }
    }
    // Call it before OpenLevelAt, as the tests do, so that the files are there when the level
    // loads. The pictures are copies of one icon; the new guid in each name matters because
    // copy_file fails on an existing target.
    void PutPhotosInAlbum(int count) {
        std::filesystem::create_directories(Galerie::AlbumPath());
        const std::filesystem::path png =
            std::filesystem::path(Engine::Application::AssetsPath()) / "icons" / "home.png";
        for (int i = 0; i < count; ++i)
            std::filesystem::copy_file(png, std::filesystem::path(Galerie::AlbumPath()) /
                                                (Engine::Guid::NewGuid().ToString() + ".png"));
    }
    static Galerie* Album() {
        auto all = FindAll<Galerie>(true);
        return all.empty() ? nullptr : all.front();
    }
    // The free camera's orbit angles, which a drag that steers it changes.
    static Vec2 Orbit() {
        // Without a main camera this gives zeros, and a before-and-after comparison would then
        // pass without proving a thing. The swipe test asserts the camera first for that reason.
        CameraManned* camera = CameraManned::MainCamera();
        return camera ? Vec2{camera->x, camera->y} : Vec2{};
    }
    // Sources of the runtime playing a clip whose name holds `clip`.
    static int Playing(const std::string& clip) {
        // Counts what sounds at this moment, so call it within a few frames of the tap, before a
        // short clip ends.
        int n = 0;
        for (Engine::AudioSource* s : FindAll<Engine::AudioSource>())
            if (s->isPlaying() && s->clip && s->clip->name().find(clip) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dataDir_;
    // Held by pointer so that TearDown can end the runtime before the directory is deleted.
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(TapAnswersInPlay, ARecipesResultSquarePicksThatColourAndClosesThePanel) {
    OpenLevelAt("Forest", States::Paint);
    Painter* painter = Painter::Existing();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(TapControl("MixButton"));

    // The recipe must differ from the colour already selected, or the colour check below would
    // pass even if the tap did nothing. With several candidates the last one found is used.
    Mixture* recipe = nullptr;
    for (Mixture* m : FindAll<Mixture>())
        if (m->resultColor != painter->selectedColor()) recipe = m;
    ASSERT_NE(recipe, nullptr);
    Engine::GameObject* square = recipe->result->transform()->parent()->gameObject();
    ASSERT_TRUE(TapControl(square)) << "the result square takes a tap";
    EXPECT_EQ(painter->selectedColor(), recipe->resultColor);
    // Closing is read from the square no longer having a point to tap, so an animated close may
    // take up to 2 s.
    EXPECT_TRUE(Until([&] { return !UiTapPoint(square); }, 2.0f))
        << "the panel closes once a colour is taken";
}

TEST_F(TapAnswersInPlay, ASwipeOverTheAlbumTurnsPhotosAndLeavesTheSceneStill) {
    // With three photos there is a neighbour on at least one side, whichever photo the album opens
    // on.
    PutPhotosInAlbum(3);
    OpenLevelAt("Forest", States::EndStatic);
    ASSERT_TRUE(TapControl("Gallery"));
    Galerie* album = Album();
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(album->GO_galerie->activeInHierarchy());
    ASSERT_EQ(album->img.size(), 3u);
    // The rectangle below is read once and reused for the swipes, so the album gets time to come
    // to rest first.
    Frames(10);

    const Engine::Rect photo = album->rawImage->rectTransform()->worldRect();
    const Vec2 centre{photo.x + photo.width / 2, photo.y + photo.height / 2};
    const int shown = album->currentID;
    ASSERT_NE(CameraManned::MainCamera(), nullptr);
    const Vec2 before = Orbit();
    // If photo 2 is shown, step is 1: the finger moves right and photo 1 is expected. If photo 0
    // is shown, step is -1: the finger moves left and again photo 1 is expected.
    const int step = shown > 0 ? 1 : -1;  // towards a photo that exists
    Swipe(centre - Vec2{step * photo.width * 0.3f, 0}, centre + Vec2{step * photo.width * 0.3f, 0});
    Frames(15);
    EXPECT_EQ(album->currentID, shown - step) << "a swipe right shows the previous photo, left the next";
    // Compared exactly, since a camera that receives no drag keeps its angles to the bit.
    EXPECT_EQ(Orbit().x, before.x) << "the scene behind the album did not turn";
    EXPECT_EQ(Orbit().y, before.y);

    // A short wobble of the finger turns nothing.
    Swipe(centre, centre + Vec2{photo.width * 0.02f, 0}, 4);
    Frames(5);
    // The wobble covers 2 percent of the photo's width, against 60 percent for the swipe that did
    // turn the page.
    EXPECT_EQ(album->currentID, shown - step);

    // With the album closed, the same swipe turns the camera again.
    ASSERT_TRUE(TapControl(FindObject("Touch", FindObject("FinalUI"))));  // models have "Touch" boxes too
    Frames(10);
    const Vec2 closed = Orbit();
    // Uses the place where the photo was, so the only difference from the earlier swipe is that
    // the album no longer covers it.
    Swipe(centre - Vec2{photo.width * 0.3f, 0}, centre + Vec2{photo.width * 0.3f, 0});
    Frames(15);
    EXPECT_GT(std::abs(Orbit().x - closed.x), 2.0f) << "a swipe on the scene still turns it";
}

TEST_F(TapAnswersInPlay, TheShutterFlashesAndThePhotoFliesToTheAlbum) {
    OpenLevelAt("Forest", States::EndStatic);
    ASSERT_TRUE(TapControl("Photo"));
    auto flashes = FindAll<PhotoFlash>(true);
    ASSERT_EQ(flashes.size(), 1u);
    PhotoFlash* flash = flashes.front();
    ASSERT_TRUE(TapControl("Shutter"));

    bool flashed = false;
    float brightest = 0.0f;
    // The condition doubles as a sampler. The flash comes and goes between the tap and the start
    // of the flight, so it has to be watched in each frame; checking after the wait would miss it.
    ASSERT_TRUE(Until(
        [&] {
            if (flash->flash->gameObject()->activeInHierarchy()) {
                flashed = true;
                brightest = std::max(brightest, flash->flash->color.a);
            }
            return flash->flying();
        },
        5.0f))
        << "the saved photo starts its flight";
    EXPECT_TRUE(flashed);
    // The bound is low because sampling 30 times a second can step over the peak.
    EXPECT_GT(brightest, 0.3f);
    auto shooters = FindAll<ScreenShoot_overview>(true);
    ASSERT_EQ(shooters.size(), 1u);
    // Compares the texture objects themselves, so a different picture with the same look would not
    // pass.
    EXPECT_EQ(flash->flyer->texture.Get(), shooters.front()->albumShoot())
        << "the flying picture is the photo";

    const Engine::Rect goal = flash->target->worldRect();
    const Vec2 target{goal.x + goal.width / 2, goal.y + goal.height / 2};
    // Reads the flyer's position anew at each call, while the target is measured once.
    auto distance = [&] {
        const Engine::Vec3 p = flash->flyer->transform()->position();
        return (Vec2{p.x, p.y} - target).Length();
    };
    const float start = distance();
    // 12 frames are 0.4 s, and the next line needs the flight to last longer than that. A shorter
    // flight needs a smaller number here.
    Frames(12);
    ASSERT_TRUE(flash->flying());
    EXPECT_LT(distance(), start) << "the photo moves towards the album button";
    EXPECT_TRUE(Until([&] { return !flash->flying(); }, 2.0f));
    EXPECT_FALSE(flash->flyer->gameObject()->activeInHierarchy());
    EXPECT_FALSE(flash->flash->gameObject()->activeInHierarchy());
    // No photos were put in beforehand, so the one image can only be the shot just taken.
    EXPECT_EQ(Album()->img.size(), 1u);
}

TEST_F(TapAnswersInPlay, AShortTapOnTheBinShowsHoldItAndDeletesNothing) {
    // Two photos tell the outcomes apart: 2 left after the short tap, 1 left after the hold.
    PutPhotosInAlbum(2);
    OpenLevelAt("Forest", States::EndStatic);
    ASSERT_TRUE(TapControl("Gallery"));
    Galerie* album = Album();
    Engine::GameObject* bin = FindObject("GalleryDelete");
    ASSERT_NE(bin, nullptr);
    auto* hold = bin->GetComponent<HoldToConfirm>();
    ASSERT_NE(hold, nullptr);
    ASSERT_NE(hold->hint.Get(), nullptr);
    // Hidden at first, so that seeing it after the tap proves the tap brought it up.
    EXPECT_FALSE(hold->hint->activeInHierarchy());
    Frames(10);

    ASSERT_TRUE(TapControl(bin));
    EXPECT_TRUE(hold->hint->activeInHierarchy()) << "the short tap is answered with the hold picture";
    EXPECT_EQ(Playing("not_now"), 1);
    EXPECT_EQ(album->img.size(), 2u);
    // The wait also clears the hint for the second half, where a leftover would look like a hint
    // shown by the hold.
    EXPECT_TRUE(Until([&] { return !hold->hint->activeInHierarchy(); }, 3.0f)) << "the hint goes by itself";

    // Held long enough, the photo goes and no hint shows.
    const std::optional<Vec2> p = UiTapPoint(bin);
    ASSERT_TRUE(p);
    Engine::InputInjector::TouchBegin(0, *p);
    // Cutting the fraction gives 38 or 39 frames, roughly 1.3 s of holding.
    Frames(static_cast<int>(1.3f / kDt));
    Engine::InputInjector::TouchEnd(0);
    Frames(3);
    EXPECT_EQ(album->img.size(), 1u);
    EXPECT_FALSE(hold->hint->activeInHierarchy());
}

TEST_F(TapAnswersInPlay, TapsOnPlainGroundAndSkySparkleAndABallWhooshes) {
    OpenLevelAt("Forest", States::EndStatic);
    ASSERT_TRUE(TapControl(FindObject("Touch", FindObject("FinalUI"))));  // models have "Touch" boxes too
    auto sparkles = FindAll<TapSparkle>();
    ASSERT_EQ(sparkles.size(), 1u);
    TapSparkle* sparkle = sparkles.front();
    // Taken before the taps, since the scene may hold clones already; the later check looks at the
    // increase only.
    const int sparklesBefore = LiveNamed("Sparkle(Clone)");

    struct Spot {
        const char* what;
        Vec2 at;
    };
    // Points that no UI covers in the final view: sky above the scene, ground in the lower left.
    for (const Spot& spot : {Spot{"sky", {kW * 0.5f, kH * 0.92f}}, Spot{"ground", {kW * 0.3f, kH * 0.2f}}}) {
        SCOPED_TRACE(spot.what);
        // An object at this spot would give its own answer, and the sparkle check would then fail
        // for the wrong reason.
        ASSERT_EQ(FirstHit(spot.at), nullptr) << "the spot must be free of reacting objects";
        const int answered = sparkle->answered();
        Tap(spot.at);
        EXPECT_EQ(sparkle->answered(), answered + 1);
    }
    EXPECT_LT(sparkle->lastPoint().y, 1.0f) << "the ground tap sparkles down on the ground";
    // At least one clone per tap is asked for, and those of the sky tap must still be alive here.
    EXPECT_GE(LiveNamed("Sparkle(Clone)"), sparklesBefore + 2);

    // A swipe that turns the camera makes no sparkle.
    const int answered = sparkle->answered();
    // Runs from x = 192 to x = 384 at half height, far too long to count as a tap.
    Swipe({kW * 0.3f, kH * 0.5f}, {kW * 0.6f, kH * 0.5f});
    EXPECT_EQ(sparkle->answered(), answered);

    // A ball thrown at nothing still answers as it leaves the hand.
    ASSERT_TRUE(TapControl("Throw"));
    Frames(5);
    // The same sky point sparkled earlier in this test, so the different answer comes from having
    // chosen to throw.
    Tap({kW * 0.5f, kH * 0.92f});
    EXPECT_GE(Playing("whoosh"), 1);
    EXPECT_EQ(sparkle->answered(), answered) << "throwing is the ball's answer, not a sparkle";
}

TEST_F(TapAnswersInPlay, TheMenuReopensOnTheWorldJustPlayed) {
    Engine::SceneManager::LoadScene("Menu");
    Frames(10);
    auto menus = FindAll<MenuFoldUnfold>();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.front()->shownLevel(), MenuFoldUnfold::Levels::Forest) << "a first start opens on Forest";
    // To Candy, the last page, with one turn to the left.
    ASSERT_TRUE(TapControl("ArrowLeft"));
    ASSERT_TRUE(Until([&] { return menus.front()->shownLevel() == MenuFoldUnfold::Levels::Candy; }, 3.0f));
    // The search is limited to the PlayCandy object because a plain name like "Button" may occur
    // on other pages too.
    ASSERT_TRUE(TapControl(FindObject("Button", FindObject("PlayCandy")), 6.0f));
    ASSERT_TRUE(Until([] { return Engine::SceneManager::IsSceneLoaded("Candy"); }, 10.0f));
    // The scene counts as loaded before the transition is over, so both are awaited before the
    // home button is tried.
    ASSERT_TRUE(Until([] { return !Transition::Instance()->loading; }, 10.0f));

    ASSERT_TRUE(TapControl("HomeButton", 6.0f));
    ASSERT_TRUE(Until([] { return Engine::SceneManager::IsSceneLoaded("Menu"); }, 10.0f));
    Frames(5);
    // The menu scene has been loaded anew, so the pointers found at the start of the test must not
    // be used any more.
    menus = FindAll<MenuFoldUnfold>();
    ASSERT_EQ(menus.size(), 1u);
    // A first start gives Forest, so Candy here shows that the played world was remembered.
    EXPECT_EQ(menus.front()->shownLevel(), MenuFoldUnfold::Levels::Candy);
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
