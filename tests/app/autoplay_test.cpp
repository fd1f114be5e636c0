// End to end: each world played by the autoplay child from the start screen to a photo in the album,
// headless at a small size, with the game's own state checked at the milestones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/autoplay.h"
#include "app/scene_probe.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/photos/galerie.h"
#include "game/sequence/object_color.h"

namespace StudioWorbel::WorbelColors::App {
namespace {

using States = GameMode::States;
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Direction of a colour in RGB space: lighting scales a lit colour, it hardly turns it.
float Cosine(Engine::Rgba a, float r, float g, float b) {
    // The cosine of the angle between the two colours, so brightness cancels out: (0.8, 0.4, 0)
    // against (0.4, 0.2, 0) gives 0.4 / (0.894 * 0.447), about 1, while red against white gives
    // 0.577.
    const float dot = a.r * r + a.g * g + a.b * b;
    const float la = std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b), lb = std::sqrt(r * r + g * g + b * b);
    // A nearly black colour has no usable direction and counts as aligned with anything, which
    // also avoids a division by zero. In CheckPhoto a black paint is therefore skipped as too
    // close to the base, and a black pixel scores 1 on both sides and does not count as painted.
    return la > 1e-4f && lb > 1e-4f ? dot / (la * lb) : 1.0f;
}

// Totals over the parts sampled in the photo, one pixel per part, so `painted` cannot exceed
// `visible`.
struct Sampled {
    int visible = 0;
    int painted = 0;  // pixels whose colour points the way of the part's paint rather than the base colour
};

// Plays one world per parameter. The Check methods run from the milestone callback while the game
// is still in that state. A failed ASSERT leaves only the method it stands in, so the test body
// reads the flags and samples afterwards to learn whether the checks ran through.
class AutoplayWorld : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // World and process id together give each case its own album, even when several cases run
        // at the same time.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("worbel-e2e-" + GetParam() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir_);
        // The path is set before the runtime exists, so nothing the runtime starts can see the
        // previous one.
        Engine::Application::SetPersistentDataPath(dataDir_.string());
        runtime_ = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{
            .headless = true, .screenWidth = kWidth, .screenHeight = kHeight, .seed = 7});
        ASSERT_TRUE(Engine::Display::Open(kWidth, kHeight, true));
        Engine::Screen::SetSize(kWidth, kHeight);
    }
    void TearDown() override {
        // The runtime goes first, while its data path and directory still exist.
        runtime_.reset();
        Engine::Application::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir_);
    }

    // Every part of every object of the sequence, and of every copy, as the final view begins.
    void CheckPainted() {
        Painter* painter = Painter::Existing();
        ASSERT_NE(painter, nullptr);
        // The name of the unpainted colour; a part whose `actual` still equals it was not painted.
        const std::string base = painter->bColor;
        int sequence = 0, copies = 0;
        for (ObjectColor* object : FindAll<ObjectColor>()) {
            const std::string name = object->gameObject()->name();
            if (object->IsSpawn()) {
                ObjectColor* spawner = object->spawner.Get();
                ASSERT_NE(spawner, nullptr) << name;
                ++copies;
                const auto& mine = object->touches();
                const auto& theirs = spawner->touches();
                // Parts of a copy and of its spawner are paired by index, up to the shorter of the
                // two lists.
                for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
                    const std::string original = theirs[i]->actual, taken = mine[i]->actual;
                    EXPECT_NE(taken, base)
                        << name << "/" << mine[i]->gameObject()->name() << " kept the base colour";
                    // A copy may take a variant of the original's paint. If the paint has a
                    // non-empty variant list, the copy's colour must be in it; without one, it
                    // must equal the original.
                    const auto& variants = painter->varCorresp();
                    auto it = variants.find(original);
                    if (it != variants.end() && !it->second.empty())
                        EXPECT_NE(std::find(it->second.begin(), it->second.end(), taken), it->second.end())
                            << name << "/" << mine[i]->gameObject()->name() << " took " << taken
                            << ", not a variant of " << original;
                    else
                        EXPECT_EQ(taken, original) << name;
                }
                continue;
            }
            // A negative order marks an object outside the painting sequence, which need not be
            // finished. Copies were dealt with above and do not reach this test.
            if (object->IdOrder() < 0) continue;
            ++sequence;
            EXPECT_TRUE(object->IsFinished()) << name;
            for (const auto& partRef : object->touches()) {
                PartTouch* part = partRef.Get();
                ASSERT_NE(part, nullptr);
                const std::string where = name + "/" + part->gameObject()->name();
                EXPECT_NE(part->actual, base) << where << " kept the base colour";
                for (const auto& r : part->rs()) {
                    // Reads back what the renderer is given to draw with, since `actual` alone
                    // would not show that the paint reached the material. Both colour properties
                    // must hold the paint.
                    Engine::MaterialPropertyBlock block;
                    r->GetPropertyBlock(block, 0);
                    EXPECT_EQ(block.GetColor("_Color"), painter->GetColor(part->actual)) << where;
                    EXPECT_EQ(block.GetColor("_FinalColor"), painter->GetColor(part->actual)) << where;
                    EXPECT_NE(block.GetColor("_Color"), painter->BaseColor()) << where;
                }
            }
        }
        // Without these minimums the loop would pass on a scene in which it found nothing to
        // check.
        EXPECT_GE(sequence, 3);
        EXPECT_GE(copies, 1);
        // Reached only if no ASSERT above returned early.
        painted_ = true;
    }

    // The photo file: the screen's size, and the paint of the parts where the camera sees them.
    void CheckPhoto(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        Engine::DecodedImage image;
        std::string error;
        ASSERT_TRUE(Engine::ImageCodec::Decode(bytes, image, error)) << error;
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        Painter* painter = Painter::Existing();
        ASSERT_NE(painter, nullptr);
        const Engine::Rgba base = painter->BaseColor();
        for (ObjectColor* object : FindAll<ObjectColor>()) {
            if (object->IdOrder() < 0) continue;
            for (const auto& partRef : object->touches()) {
                PartTouch* part = partRef.Get();
                const Engine::Rgba paint = painter->GetColor(part->actual);
                // A cosine of 0.97 is an angle of about 14 degrees; closer than that, a lit pixel
                // could not tell paint from base.
                if (Cosine(paint, base.r, base.g, base.b) > 0.97f) continue;  // same direction as the base
                Engine::GameObject* go = part->gameObject();
                // Looks for a screen point where the part itself is hit: the filter accepts only
                // colliders at or below the part's object. Parts without such a point are left out
                // of the count.
                auto p = SceneTapPoint(
                    part->rs(), [go](const Engine::Collider* c) { return IsUnder(c->gameObject(), go); });
                if (!p) continue;
                // The tap point counts y from the bottom and the image counts rows from the top,
                // so y = 0 becomes row 179 of 180.
                const int x = static_cast<int>(p->x), y = kHeight - 1 - static_cast<int>(p->y);
                // Four bytes per pixel, row by row: x = 10, y = 2 starts at byte (2 * 320 + 10) *
                // 4 = 2600.
                const uint8_t* px = &image.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
                const float r = px[0] / 255.0f, g = px[1] / 255.0f, b = px[2] / 255.0f;
                ++sampled_.visible;
                // The pixel goes to whichever direction it is nearer, paint or base; a tie counts
                // as unpainted.
                if (Cosine(paint, r, g, b) > Cosine(base, r, g, b)) ++sampled_.painted;
            }
        }
    }

    void CheckGallery(const std::string& photo) {
        auto galleries = FindAll<Galerie>(true);
        ASSERT_FALSE(galleries.empty());
        Galerie* g = galleries.front();
        ASSERT_FALSE(g->img.empty());
        // The newest photo is expected last in the list, under the same path the photo milestone
        // reported.
        EXPECT_EQ(g->img.back().imgPath, photo);
        ASSERT_NE(g->GO_galerie.Get(), nullptr);
        EXPECT_TRUE(g->GO_galerie->activeInHierarchy());
        ASSERT_NE(g->rawImage.Get(), nullptr);
        EXPECT_NE(g->rawImage->texture.Get(), nullptr) << "the viewer shows no photo";
        galleryChecked_ = true;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<Engine::Runtime> runtime_;
    bool painted_ = false;
    bool galleryChecked_ = false;
    Sampled sampled_;
};

TEST_P(AutoplayWorld, PlaysFromBootToPhotoAndHome) {
    const std::string world = GetParam();
    std::string photo;
    AutoplayOptions options;
    options.worlds = {world};
    options.progress = nullptr;
    // Called from within Run(). The photo milestone has to come before the gallery one, because it
    // stores the path that CheckGallery compares.
    options.onMilestone = [&](const Milestone& m) {
        if (m.name == "final-view") CheckPainted();
        if (m.name == "photo") {
            photo = m.detail;
            CheckPhoto(photo);
        }
        if (m.name == "gallery") CheckGallery(photo);
    };
    Autoplay autoplay(*runtime_, options);
    const AutoplayResult result = autoplay.Run();
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.worlds.size(), 1u);
    const WorldResult& w = result.worlds.front();

    // The phases in order: the curtain, then a flight and a painting per object, then the final view.
    std::vector<States> expected{States::MainMenu, States::Transition};
    // Two phases per object between two at the start and two at the end: six objects make 2 + 12 +
    // 2 = 16 phases.
    for (size_t i = 0; i < w.objects.size(); ++i) {
        expected.push_back(States::Camera);
        expected.push_back(States::Paint);
    }
    expected.push_back(States::End);
    expected.push_back(States::EndStatic);
    std::string seen;
    // Only for the failure message, as the numeric values of the states.
    for (States s : w.phases) seen += std::to_string(static_cast<int>(s)) + " ";
    EXPECT_EQ(w.phases, expected) << "phases seen: " << seen;
    EXPECT_GE(w.objects.size(), 6u);
    // The level's budget: 95 % of its frames within 150 draw calls and 150,000 triangles.
    ASSERT_FALSE(w.drawCalls.empty());
    // The iterator pair copies the draw counts into the container FrameCostShare takes; the
    // triangle counts are passed directly.
    const int64_t draws = FrameCostShare({w.drawCalls.begin(), w.drawCalls.end()}, 0.95);
    const int64_t triangles = FrameCostShare(w.triangles, 0.95);
    EXPECT_LE(draws, 150);
    EXPECT_LE(triangles, 150000);
    RecordProperty("draw_calls_95", std::to_string(draws));
    RecordProperty("triangles_95", std::to_string(triangles));

    // Still false if the final view was never reported or an ASSERT inside CheckPainted ended it
    // early.
    EXPECT_TRUE(painted_);
    EXPECT_FALSE(w.mixRule.empty()) << "no mixing rule was painted";
    EXPECT_GT(w.touchReactions, 0);
    EXPECT_TRUE(galleryChecked_);
    ASSERT_FALSE(photo.empty());
    // The photo must lie in the same directory as the album's own path.
    EXPECT_EQ(std::filesystem::path(photo).parent_path(),
              std::filesystem::path(Galerie::AlbumPath()).parent_path());
    EXPECT_TRUE(std::filesystem::is_regular_file(photo));
    // The share tested next is two thirds, in whole numbers: of 7 visible parts 5 are enough (15
    // >= 14) and 4 are not (12 < 14). With only 2 visible, both must show their paint.
    EXPECT_GE(sampled_.visible, 2) << "too few painted parts in view to judge the photo";
    // Small parts seen edge-on at this size can pick up a neighbour's pixel; most must show their paint.
    EXPECT_GE(sampled_.painted * 3, sampled_.visible * 2)
        << sampled_.painted << " of " << sampled_.visible << " visible parts show their paint in the photo";
    // Load time is reported, not asserted: it depends on the machine's load (bench/ holds the target).
    RecordProperty("level_load_ms", std::to_string(w.loadMs));
}

// One test case per world, with the world as its name suffix; GoogleTest accepts only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Worlds, AutoplayWorld, testing::Values("Forest", "Underwater", "Farm", "Candy"),
                         [](const auto& info) { return info.param; });

// Failures stop the run with the reason; nothing hangs.
class AutoplayFailure : public testing::Test {
protected:
    void SetUp() override { runtime_ = std::make_unique<Engine::Runtime>(); }
    // Registered scenes outlive the runtime, so they are cleared here; otherwise the "Boot" of one
    // test would still be registered in the next.
    void TearDown() override {
        runtime_.reset();
        Engine::SceneManager::ClearRegisteredScenes();
    }
    // Sets no milestone callback, so the result alone tells what happened.
    AutoplayResult Play(std::vector<std::string> worlds) {
        AutoplayOptions options;
        options.worlds = std::move(worlds);
        options.progress = nullptr;
        return Autoplay(*runtime_, options).Run();
    }
    std::unique_ptr<Engine::Runtime> runtime_;
};

TEST_F(AutoplayFailure, MissingSceneIsNamedBeforeAnythingRuns) {
    const AutoplayResult result = Play({"Nowhere"});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing asset: scene \"Nowhere\""), std::string::npos) << result.error;
    // Zero frames shows that the missing scene was found before the game was stepped.
    EXPECT_EQ(result.frames, 0);
}

TEST_F(AutoplayFailure, StuckLoaderTimesOutOnTheGameClock) {
    // A start-up scene that never opens the menu.
    Engine::SceneManager::RegisterSceneText("Boot", R"({ "objects": [ { "name": "Nothing" } ] })");
    const AutoplayResult result = Play({"Forest"});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("stuck waiting for the start-up loader to open the menu"), std::string::npos)
        << result.error;
    // The reason also names the scene in which the run got stuck.
    EXPECT_NE(result.error.find("scene \"Boot\""), std::string::npos) << result.error;
    // Measured in game time, so a slow machine does not change the outcome.
    EXPECT_LT(result.gameSeconds, 40.0);
}

// The stepped form, as a browser's loop drives it: Start steps no frame, each Advance exactly one of the
// runtime's, and the end comes with the same reason as Run's, after which Advance steps nothing.
TEST_F(AutoplayFailure, SteppedPlayAdvancesOneFramePerCallToTheSameEnd) {
    Engine::SceneManager::RegisterSceneText("Boot", R"({ "objects": [ { "name": "Nothing" } ] })");
    AutoplayOptions options;
    options.worlds = {"Forest"};
    options.progress = nullptr;
    Autoplay play(*runtime_, options);
    // Later counts are taken relative to this one, so the test does not depend on the counter
    // starting at zero.
    const int64_t first = Engine::Time::frameCount();
    play.Start();
    EXPECT_EQ(Engine::Time::frameCount(), first);
    int calls = 0;
    // `calls` goes up after the body, so in the first pass it is 0 and the frame count must be
    // first + 1.
    for (; play.Advance(0.1f); ++calls) {
        ASSERT_EQ(Engine::Time::frameCount(), first + calls + 1);
        // Ends the loop with a failure if Advance keeps returning true.
        ASSERT_LT(calls, 1000) << "the stuck loader's budget never ran out";
    }
    EXPECT_TRUE(play.finished());
    const AutoplayResult& result = play.result();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("stuck waiting for the start-up loader to open the menu"), std::string::npos)
        << result.error;
    // Compared with the clock and not with `calls`, which leaves out the last Advance, the one
    // that returned false.
    EXPECT_EQ(result.frames, static_cast<int>(Engine::Time::frameCount() - first));
    const int64_t end = Engine::Time::frameCount();
    // A finished play keeps answering false and leaves the frame count alone.
    EXPECT_FALSE(play.Advance(0.1f));
    EXPECT_EQ(Engine::Time::frameCount(), end);
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
