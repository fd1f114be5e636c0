// A texture preload: nothing in its first frame, then `perFrame` textures each frame, a missing file
// reported and passed over.
#include "engine/render/texture_preload.h"

#include "engine/core/resources.h"
#include "render_fixture.h"

using namespace Engine;

namespace {

class TexturePreloadTest : public RenderTest {};

TEST_F(TexturePreloadTest, LoadsAfterTheFirstFrameAFewPerFrameAndPassesOverAMissingFile) {
    auto* preload = GameObject::Create("Preload")->AddComponent<TexturePreload>();
    preload->textures = {"icons/home.png", "icons/no_such_icon.png", "icons/ball.png"};
    preload->perFrame = 2;

    Frame();  // the frame it starts in is drawn without waiting for any of them
    EXPECT_EQ(preload->handled(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Frame();
    EXPECT_EQ(preload->handled(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_icon.png"));
    Frame();
    EXPECT_TRUE(preload->done());
    Frames(3);
    EXPECT_EQ(preload->handled(), 3u);

    // Loaded into the shared cache and onto the GPU: a later reference gets the same texture.
    auto* home = dynamic_cast<Texture2D*>(Resources::LoadAsset("icons/home.png", &Texture2D::StaticType()));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->width(), 256);
    EXPECT_NE(home->NativeHandle(), 0u);
}

}  // namespace
