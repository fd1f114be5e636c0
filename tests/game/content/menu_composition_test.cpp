// The menu composed for every screen shape: the camera frames the open book as large as the screen allows
// (BoxFraming), the play button sits just under the book instead of at the foot of a tall screen, and each
// page shows its own world's objects, built from the same parts as the world's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/gpu/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/layout/box_framing.h"
#include "game/painting/object_menu.h"
#include "game/painting/part_touch.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

struct Shape {
    int w, h;
    const char* name;
};
// The third shape, at about 2.17, is wider than 16:9 and the last, at 0.5625, is the only one
// taller than wide, so both ends of the framing are exercised.
const Shape kShapes[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {1560, 720, "19.5:9"}, {720, 1280, "9:16"}};
constexpr float kDt = 1.0f / 30.0f;

// Screen rectangle (pixels) that a set of world boxes covers, seen by `camera`.
Rect OnScreen(const Camera& camera, const std::vector<Bounds>& boxes) {
    // Starts inside out so that the first corner replaces all four values; with no boxes it stays
    // that way and the width and height come out negative.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Bounds& b : boxes)
        for (int c = 0; c < 8; ++c) {
            // The three bits of c pick the sign on each axis: c = 5 (binary 101) gives +x, -y, +z.
            // For a box wholly in front of the camera the outermost projected points are corners,
            // so eight per box are enough.
            const Vec3 corner =
                b.center + Vec3{c & 1 ? b.extents.x : -b.extents.x, c & 2 ? b.extents.y : -b.extents.y,
                                c & 4 ? b.extents.z : -b.extents.z};
            const Vec3 p = camera.WorldToScreenPoint(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

class MenuComposition : public EngineTest {};

// Builds the camera in code, without a scene, then recomputes the expected box for each shape and
// projects it through the camera that BoxFraming has posed.
TEST_F(MenuComposition, TheFramedBoxFillsTheViewAtEveryShapeAndNeverLeavesIt) {
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 52.0f;
    auto* framing = go->AddComponent<BoxFraming>();
    framing->center = {0, 1.6f, 0.8f};
    framing->extents = {5.0f, 1.9f, 2.2f};
    // Only x differs from the landscape extents, so the shape of the screen changes the width of
    // the expected box and nothing else.
    framing->portraitExtents = {4.0f, 1.9f, 2.2f};
    framing->lift = 0.2f;
    framing->landscapeLift = 0.1f;
    framing->margin = 0.03f;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Screen::SetSize(shape.w, shape.h);
        // The framing gets one frame to answer the new size; the rotation and projection read
        // below would otherwise belong to the previous shape.
        Frame(kDt);
        const float aspect = static_cast<float>(shape.w) / shape.h;
        const Vec3 pitch = go->transform()->rotation().EulerAngles();
        EXPECT_NEAR(pitch.x, framing->PitchFor(aspect), 0.01f);
        const bool tall = aspect < 1.0f;
        // Between the two ends the box is between its two sizes, in proportion.
        const float t = std::clamp((aspect - 9.0f / 16.0f) / (16.0f / 9.0f - 9.0f / 16.0f), 0.0f, 1.0f);
        // At 4:3, t = (1.333 - 0.5625) / 1.215, about 0.63, so the half width is about 4.63. At
        // 19.5:9 t is clamped to 1, which keeps the box at its full landscape size.
        const Vec3 e = framing->portraitExtents + (framing->extents - framing->portraitExtents) * t;
        const Rect r = OnScreen(*camera, {Bounds(framing->center, e)});
        // The margin in pixels less one pixel of tolerance: at 1280 x 720, 37.4 at the sides and
        // 20.6 at top and bottom.
        const float mx = 0.03f * shape.w - 1.0f, my = 0.03f * shape.h - 1.0f;
        EXPECT_GE(r.x, mx);
        EXPECT_GE(r.y, my);
        EXPECT_LE(r.x + r.width, shape.w - mx);
        EXPECT_LE(r.y + r.height, shape.h - my);
        // As large as allowed: it touches the kept margin on the sides or at top and bottom, less the lift.
        const float wide = r.width / (0.94f * shape.w), high = r.height / (0.94f * shape.h);
        // Either direction may be the one that limits the size, so the larger share of the 94%
        // left between the margins is what counts.
        EXPECT_GT(std::max(wide, high), 0.75f);
        EXPECT_GT(wide, tall ? 0.97f : 0.5f) << "a tall screen is filled from side to side";
    }
    EXPECT_GT(framing->PitchFor(9.0f / 16.0f), framing->PitchFor(16.0f / 9.0f) + 20.0f)
        << "a tall screen looks down on the book";
}

// Measures the real menu scene, loaded once and then resized, so each shape must follow from the
// one before without a reload.
TEST_F(MenuComposition, ThePlayButtonSitsUnderTheBookInEveryShape) {
    Screen::SetSize(1280, 720);
    SceneManager::LoadScene("Menu");
    Frames(40, kDt);
    GameObject* book = GameObject::Find("Book");
    GameObject* play = GameObject::Find("PlayForest");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(play, nullptr);
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Screen::SetSize(shape.w, shape.h);
        Frames(2, kDt);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<Bounds> boxes;
        // Bounds are boxes along the world axes, so the rectangle around them can be somewhat
        // larger than the drawn book.
        for (Renderer* r : book->GetComponentsInChildren<Renderer>()) boxes.push_back(r->bounds());
        const Rect onScreen = OnScreen(*camera, boxes);
        EXPECT_GE(onScreen.x, 0.0f);
        EXPECT_LE(onScreen.x + onScreen.width, static_cast<float>(shape.w));
        EXPECT_GT(onScreen.width, 0.5f * shape.w) << "the book is the picture, not a stamp in the middle";
        const Rect button = play->GetComponent<RectTransform>()->worldRect();
        // Screen y grows upwards: this is the book's lower edge minus the button's upper edge, and
        // a negative value means that the button overlaps the book. At 720 high the gap must stay
        // under 43.2 pixels.
        const float gapBelowBook = onScreen.y - (button.y + button.height);
        EXPECT_LT(gapBelowBook, 0.06f * shape.h) << "the play button is right under the book, not far below";
        EXPECT_GT(gapBelowBook, -0.2f * button.height) << "and it covers no more than a sliver of it";
        EXPECT_GE(button.y, 0.0f);
    }
    // The size is set through a static call and not held by the fixture, so it is put back to the
    // starting shape.
    Screen::SetSize(1280, 720);
}

// Loads each world before the menu and compares names, kept as strings, so nothing collected has
// to outlive the scene it came from.
TEST_F(MenuComposition, EachPageShowsItsWorldsOwnObjects) {
    for (const std::string world : {"Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(world);
        SceneManager::LoadScene(world);
        Frames(2, kDt);
        std::set<std::string> levelParts;
        for (int i = 1; i <= 3; ++i) {
            GameObject* object = GameObject::Find("Object" + std::to_string(i));
            ASSERT_NE(object, nullptr);
            for (PartTouch* part : object->GetComponentsInChildren<PartTouch>(true))
                levelParts.insert(part->gameObject()->name());
        }
        SceneManager::LoadScene("Menu");
        Frames(2, kDt);
        GameObject* page = GameObject::Find(world + "Page");
        ASSERT_NE(page, nullptr);
        std::set<std::string> pageParts;
        for (ObjectMenu* piece : page->GetComponentsInChildren<ObjectMenu>(true))
            pageParts.insert(piece->gameObject()->name());
        // Sets compare both ways: a part missing from the page fails, and so does an extra piece.
        // A name that occurs several times counts once, so the number of pieces may differ.
        EXPECT_EQ(pageParts, levelParts) << "the page's tappable pieces are the parts of the world's objects";
    }
}

}  // namespace
