// The UI drawn over a headless frame: an image, a sprite, a text label, a mask, read back as pixels.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/gpu/display.h"
#include "engine/gpu/frame_stats.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace Engine;

namespace {

constexpr int kW = 128, kH = 64;

class UIDrawTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ASSERT_TRUE(Display::Open(kW, kH, true));
        Screen::SetSize(kW, kH);
        auto* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>()->clearColor = Rgba::Black;
    }

    Texture2D* ReadFrame() {
        auto* tex = Resources::CreateInMemory<Texture2D>();
        tex->Reinitialize(kW, kH);
        tex->ReadPixels(Rect(0, 0, kW, kH), 0, 0);
        return tex;
    }

    static void ExpectNear(Rgba a, Rgba b, float tol = 3.0f / 255.0f) {
        EXPECT_NEAR(a.r, b.r, tol);
        EXPECT_NEAR(a.g, b.g, tol);
        EXPECT_NEAR(a.b, b.b, tol);
    }
};

TEST_F(UIDrawTest, ImageSpriteAndTextAppearOverTheScene) {
    // Left quarter: a plain red image, stretched over the left 32 columns.
    RectTransform* red = Add("Red", canvasObject, {0, 0});
    red->anchorMin = {0, 0};
    red->anchorMax = {0.25f, 1};
    red->gameObject()->AddComponent<Image>()->color = Rgba::Red;

    // Second quarter: a sprite whose texture is green at the bottom and blue at the top.
    auto* tex = Resources::CreateInMemory<Texture2D>();
    tex->Reinitialize(2, 2);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Rgba::Green);
    tex->SetPixel(1, 0, Rgba::Green);
    tex->SetPixel(0, 1, Rgba::Blue);
    tex->SetPixel(1, 1, Rgba::Blue);
    tex->Apply();
    RectTransform* pic = Add("Picture", canvasObject, {0, 0});
    pic->anchorMin = {0.25f, 0};
    pic->anchorMax = {0.5f, 1};
    pic->gameObject()->AddComponent<Image>()->sprite = Sprite::Create(tex, Rect());

    // Right half: a white label made of full blocks, centred.
    RectTransform* label = Add("Label", canvasObject, {0, 0});
    label->anchorMin = {0.5f, 0};
    label->anchorMax = {1, 1};
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "\u2588";
    text->fontSize = 40;
    text->color = Rgba::White;
    text->alignment = TextAnchor::MiddleCenter;

    // A white square clipped by a mask to its lower half, far right.
    RectTransform* mask = Add("Mask", canvasObject, {8, 8});
    mask->anchorMin = mask->anchorMax = {1, 0};
    mask->pivot = {1, 0};
    mask->gameObject()->AddComponent<RectMask2D>();
    RectTransform* square = Add("Square", mask->gameObject(), {8, 16});
    square->anchorMin = square->anchorMax = {0.5f, 0};
    square->pivot = {0.5f, 0};
    square->gameObject()->AddComponent<Image>();

    Frame();
    Texture2D* frame = ReadFrame();
    ExpectNear(frame->GetPixel(16, 32), Rgba::Red);
    ExpectNear(frame->GetPixel(48, 8), Rgba::Green);  // bottom-left of the sprite is its bottom row
    ExpectNear(frame->GetPixel(48, 56), Rgba::Blue);
    ExpectNear(frame->GetPixel(96, 32), Rgba::White);   // the middle of the block glyph
    ExpectNear(frame->GetPixel(70, 60), Rgba::Black);   // beside the label: the scene's clear colour
    ExpectNear(frame->GetPixel(124, 3), Rgba::White);   // inside the mask
    ExpectNear(frame->GetPixel(124, 12), Rgba::Black);  // the part of the square the mask cuts off

    // The UI is an overlay: a camera's own render leaves it out.
    auto* target = Resources::CreateInMemory<RenderTexture>();
    target->SetSize(kW, kH);
    Camera* cam = Camera::main();
    cam->targetTexture = target;
    cam->Render();
    RenderTexture::SetActive(target);
    Texture2D* photo = ReadFrame();
    RenderTexture::SetActive(nullptr);
    cam->targetTexture = nullptr;
    ExpectNear(photo->GetPixel(16, 32), Rgba::Black);

    // A destroyed texture leaves its raw image blank instead of drawing stale content.
    RectTransform* raw = Add("Raw", canvasObject, {0, 0});
    raw->anchorMin = {0, 0};
    raw->anchorMax = {0.25f, 1};
    auto* ri = raw->gameObject()->AddComponent<RawImage>();
    ri->texture = tex;
    red->gameObject()->SetActive(false);
    Object::DestroyImmediate(tex);
    Frame();
    ExpectNear(ReadFrame()->GetPixel(16, 32), Rgba::Black);
}

TEST_F(UIDrawTest, AFadedOutGroupDrawsNothingUntilItShows) {
    // A loader fading in starts at alpha 0: its first frame is the clear colour, with no draw at all.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    RectTransform* red = Add("Red", canvasObject, {0, 0});
    red->anchorMin = {0, 0};
    red->anchorMax = {0.5f, 1};
    red->gameObject()->AddComponent<Image>()->color = Rgba::Red;
    RectTransform* faint = Add("Faint", canvasObject, {0, 0});
    faint->anchorMin = {0.5f, 0};
    faint->anchorMax = {1, 1};
    faint->gameObject()->AddComponent<Image>()->color = Rgba(0, 1, 0, 0.0f);

    Frame();
    EXPECT_EQ(FrameStats::Last().drawCalls, 0);
    ExpectNear(ReadFrame()->GetPixel(16, 32), Rgba::Black);

    // Shown: the red half draws; the green image, still transparent, leaves its half black.
    group->alpha = 1.0f;
    Frame();
    EXPECT_EQ(FrameStats::Last().drawCalls, 1);
    Texture2D* frame = ReadFrame();
    ExpectNear(frame->GetPixel(16, 32), Rgba::Red);
    ExpectNear(frame->GetPixel(96, 32), Rgba::Black);

    // Faintly shown is still drawn.
    group->alpha = 0.02f;
    Frame();
    EXPECT_EQ(FrameStats::Last().drawCalls, 1);
    EXPECT_GT(ReadFrame()->GetPixel(16, 32).r, 0.0f);
}

}  // namespace
