/*
 * Draws flat coloured quads through cameras and reads single pixels back to check orientation,
 * layer masks, depth order, clearing, overlays and clipping. Pixels are sampled near the top and
 * bottom edges because the helper quad fills just the upper half of the view, so a flipped picture
 * swaps the two colours. The last two tests draw nothing: they check the conversions between
 * screen, viewport and world, and the choice of the main camera.
 */
#include "engine/core/layers.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

class CameraTest : public RenderTest {
protected:
    // A unit-coloured quad covering the upper half of the orthographic view.
    MeshRenderer* TopHalf(Rgba color, float z = 0.0f) {
        // Scaled to 2 by 1 and centred on y 0.5, a quad of side 1 spans x -1 to 1 and y 0 to 1.
        // The colour goes to the shared material, so quads of different colours need separate
        // materials.
        MeshRenderer* r = MakeQuad("Unlit", z);
        r->transform()->SetPosition({0, 0.5f, z});
        r->transform()->SetLocalScale({2, 1, 1});
        r->sharedMaterial()->SetColor(color);
        return r;
    }
};

TEST_F(CameraTest, ReadBackKeepsBottomRowFirstAndPngIsUpright) {
    Camera* cam = MakeCamera();
    TopHalf(Rgba::Red);
    Texture2D* tex = RenderToTexture(cam);
    ExpectColorNear(tex->GetPixel(kSize / 2, kSize - 2), Rgba::Red);  // y up: the top
    ExpectColorNear(tex->GetPixel(kSize / 2, 1), Rgba::Black);        // clear colour below

    DecodedImage img;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(tex->EncodeToPNG(), img, error)) << error;
    ASSERT_EQ(img.width, kSize);
    // The file's first row is the top of the picture.
    EXPECT_EQ(img.rgba[0], 255);
    EXPECT_EQ(img.rgba[1], 0);
    // Byte offset of the first pixel in the last row, at 4 bytes a pixel: for a side of 64 it
    // would be 64 * 63 * 4 = 16128.
    const size_t last = static_cast<size_t>(kSize) * static_cast<size_t>(kSize - 1) * 4;
    EXPECT_EQ(img.rgba[last], 0);
    EXPECT_EQ(img.rgba[last + 3], 255);  // opaque
}

TEST_F(CameraTest, CullingMaskLeavesOutTheUiLayerAndDepthOrdersObjects) {
    Camera* cam = MakeCamera();
    MeshRenderer* ui = TopHalf(Rgba::Green, -1.0f);  // nearer than the red one
    ui->gameObject()->SetLayer(LayerMask::NameToLayer("UI"));
    TopHalf(Rgba::Red, 0.0f);

    ExpectColorNear(RenderToTexture(cam)->GetPixel(kSize / 2, kSize - 2), Rgba::Green);
    // 2147483647 has bits 0 to 30 set, so subtracting the layer's bit clears that bit and no
    // other; for layer 5 it would take off 32.
    cam->cullingMask = 2147483647u - (1u << LayerMask::NameToLayer("UI"));
    ExpectColorNear(RenderToTexture(cam)->GetPixel(kSize / 2, kSize - 2), Rgba::Red);
    // Disabled renderers and inactive objects are not drawn either.
    cam->cullingMask = 0xFFFFFFFFu;
    ui->SetEnabled(false);
    ExpectColorNear(RenderToTexture(cam)->GetPixel(kSize / 2, kSize - 2), Rgba::Red);
}

TEST_F(CameraTest, FrameDrawsCamerasByDepthThenOverlaysButCameraRenderHasNoOverlay) {
    Camera* back = MakeCamera();
    back->depth = 0;
    back->clearColor = Rgba::Blue;
    Camera* front = MakeCamera("Untagged");
    front->depth = 1;
    front->clearFlags = CameraClearFlags::Depth;  // draws over the first camera's picture
    front->cullingMask = 1u << 8;
    MeshRenderer* q = TopHalf(Rgba::Red);
    q->gameObject()->SetLayer(8);
    // The back camera sees layer 0 alone and the quad is on layer 8, so red can come only from the
    // front camera. Drawn in the wrong order, the blue clear would cover it.
    back->cullingMask = 1u;

    auto* rs = runtime->GetSystem<RenderSystem>();
    ASSERT_NE(rs, nullptr);
    int overlayCalls = 0;
    rs->RegisterOverlay(0, [&](int w, int h) {
        ++overlayCalls;
        EXPECT_EQ(w, kSize);
        EXPECT_EQ(h, kSize);
    });
    Frame();
    EXPECT_EQ(overlayCalls, 1);
    Texture2D frame(kSize, kSize);
    frame.ReadPixels(Rect(0, 0, kSize, kSize), 0, 0);
    ExpectColorNear(frame.GetPixel(kSize / 2, kSize - 2), Rgba::Red);
    ExpectColorNear(frame.GetPixel(kSize / 2, 1), Rgba::Blue);

    EXPECT_EQ(Camera::main(), back);
    RenderToTexture(front);
    EXPECT_EQ(overlayCalls, 1);
}

TEST_F(CameraTest, ReadPixelsClipsRectanglesBeyondTheSource) {
    Camera* cam = MakeCamera();
    TopHalf(Rgba::Red);
    auto* rt = Resources::CreateInMemory<RenderTexture>();
    rt->SetSize(kSize, kSize);
    cam->targetTexture = rt;
    cam->Render();
    RenderTexture::SetActive(rt);
    Texture2D tex(16, 16);
    // Only 8 of the 16 columns and rows lie inside the source. Pixel (0, 0) comes from (kSize - 8,
    // kSize - 8), in the red half, while (12, 12) would come from kSize + 4 and keeps its old
    // value.
    tex.ReadPixels(Rect(kSize - 8, kSize - 8, 16, 16), 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clipped"));
    ExpectColorNear(tex.GetPixel(0, 0), Rgba::Red);
    ExpectColorNear(tex.GetPixel(12, 12), Rgba::Clear);  // untouched
}

TEST_F(CameraTest, ScreenViewportAndWorldConversions) {
    auto* go = GameObject::Create("Cam");
    go->transform()->SetPosition({1, 2, -10});
    auto* cam = go->AddComponent<Camera>();
    Screen::SetSize(200, 100);
    // The screen centre looks straight ahead; the ray starts on the near plane.
    Ray centre = cam->ScreenPointToRay({100, 50, 0});
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, -10.0f + cam->nearClipPlane, 1e-4f);
    // Bottom-left origin: a point low on the screen points down.
    EXPECT_LT(cam->ScreenPointToRay({100, 0, 0}).direction.y, 0.0f);
    EXPECT_GT(cam->ScreenPointToRay({200, 50, 0}).direction.x, 0.0f);

    for (Vec3 world : {Vec3{1, 2, 0}, Vec3{3, -1, 5}, Vec3{-2, 4, 20}}) {
        Vec3 s = cam->WorldToScreenPoint(world);
        // The screen z is the depth from the camera at z -10, so a point at z 5 gives 15.
        EXPECT_NEAR(s.z, world.z + 10.0f, 1e-3f);
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        // The ray through the point's screen position passes through the point.
        Ray r = cam->ScreenPointToRay(s);
        // The dot product is the distance along the ray to the spot nearest the point, which holds
        // only for a direction of length 1.
        Vec3 onRay = r.GetPoint(Vec3::Dot(world - r.origin, r.direction));
        EXPECT_NEAR((onRay - world).Length(), 0.0f, 1e-2f);
    }
    cam->orthographic = true;
    // The 200 by 100 screen gives an aspect of 2, so the half-width is 10 and the right edge lies
    // at x 11. The left edge, checked below, is at 1 - 10 = -9.
    Vec3 v = cam->WorldToViewportPoint({1 + 5.0f * 2.0f, 2, 0});  // right edge: half-width = 5 * aspect
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    Ray ortho = cam->ViewportPointToRay({0, 0, 0});
    EXPECT_NEAR(ortho.origin.x, 1 - 10.0f, 1e-3f);
    EXPECT_NEAR(ortho.direction.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Untagged");
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    // Of two tagged cameras the one created first wins. Disabling the component and deactivating
    // the object each take a camera out of the choice, and the untagged one never steps in.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}

}  // namespace
