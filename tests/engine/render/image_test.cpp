/*
 * Checks that images survive encoding and decoding and that broken ones are refused. Textures are
 * filled with known pixels, encoded to PNG or JPEG, decoded again and compared, exactly for PNG
 * and within a tolerance for JPEG. The PNG encoder is also run directly with its filters, several
 * levels and both row orders. Damaged data goes through the decoder and through a texture, and the
 * last test takes files on disk through Resources.
 */
#include <cstring>
#include <filesystem>

#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/png_encoder.h"
#include "tests/engine/render/render_fixture.h"

using namespace Engine;

namespace {

// A w x h gradient with distinct corners, bottom row first.
Texture2D* Gradient(int w, int h) {
    // Both sides must be at least 2, since the ramps divide by w - 1 and h - 1. Red runs from 0 at
    // the left to 1 at the right, green from 0 in the first row to 1 in the last.
    auto* t = Resources::CreateInMemory<Texture2D>();
    t->Reinitialize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y,
                        Rgba(static_cast<float>(x) / (w - 1), static_cast<float>(y) / (h - 1), 0.5f, 1.0f));
    return t;
}

// Rewrites the IHDR size of a PNG (stb reads it without checking the chunk's CRC, as a hostile file might).
std::vector<uint8_t> WithPngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // Writes a number with its highest byte first, as PNG requires. The vector was passed by
    // value, so the caller's image is unchanged.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // The width follows the 8-byte signature, the chunk length (4) and the chunk type (4), hence
    // 16; the height comes 4 bytes later.
    put(16, w);
    put(20, h);
    return png;
}

// Builds on EngineTest and not RenderTest, so these tests open no display.
class ImageTest : public EngineTest {};

TEST_F(ImageTest, PngRoundTripIsExactAndJpegIsClose) {
    Texture2D* src = Gradient(37, 21);
    auto* png = Resources::CreateInMemory<Texture2D>();
    // The target gets no size beforehand: loading has to take it from the image.
    ASSERT_TRUE(png->LoadImage(src->EncodeToPNG()));
    ASSERT_EQ(png->width(), 37);
    ASSERT_EQ(png->height(), 21);
    EXPECT_EQ(png->GetPixels32(), src->GetPixels32());

    auto* jpg = Resources::CreateInMemory<Texture2D>();
    ASSERT_TRUE(jpg->LoadImage(src->EncodeToJPG(95)));
    ASSERT_EQ(jpg->width(), 37);
    // The four corners and the centre of the 37 x 21 image.
    for (auto [x, y] : {std::pair{0, 0}, {36, 0}, {0, 20}, {36, 20}, {18, 10}}) {
        Rgba a = src->GetPixel(x, y), b = jpg->GetPixel(x, y);
        // A tolerance of 0.08 is about 20 of 255 steps, room for JPEG's loss.
        EXPECT_NEAR(a.r, b.r, 0.08f) << x << "," << y;
        EXPECT_NEAR(a.g, b.g, 0.08f) << x << "," << y;
    }
}

TEST_F(ImageTest, EveryRowFilterAndLevelDecodesToTheSamePixels) {
    // Noise and flat runs, so every filter meets both, and a one-pixel-wide image for the edge cases.
    for (auto [w, h] : {std::pair{29, 17}, {1, 5}}) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        // Every seventh byte varies and the rest are 200. As 7 and 4 share no factor, the varying
        // bytes fall on all four channels in turn.
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i % 7 == 0 ? i * 37 : 200);
        for (PngFilter f :
             {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth})
            for (int level : {1, 2, 12}) {
                for (bool bottomUp : {false, true}) {
                    const auto png = PngEncoder::Encode(rgba.data(), w, h, bottomUp, level, f);
                    DecodedImage out;
                    std::string error;
                    ASSERT_TRUE(ImageCodec::Decode(png, out, error)) << error;
                    ASSERT_EQ(out.width, w);
                    ASSERT_EQ(out.height, h);
                    // The decoder returns the top row first. With bottomUp the input's last row is
                    // the top one, so for a height of 17 row 0 is expected to equal input row 16.
                    std::vector<uint8_t> expected = rgba;
                    if (bottomUp)
                        for (int y = 0; y < h; ++y)
                            std::memcpy(expected.data() + static_cast<size_t>(y * w * 4),
                                        rgba.data() + static_cast<size_t>((h - 1 - y) * w * 4),
                                        static_cast<size_t>(w * 4));
                    EXPECT_EQ(out.rgba, expected) << "filter " << static_cast<int>(f) << " level " << level;
                }
            }
    }
    EXPECT_TRUE(PngEncoder::Encode(nullptr, 4, 4, false).empty());
    // A real pixel, so the zero width alone causes the empty result below.
    const uint8_t pixel[4] = {};
    EXPECT_TRUE(PngEncoder::Encode(pixel, 0, 1, false).empty());
}

TEST_F(ImageTest, RefusesOversizedBrokenAndEmptyData) {
    const std::vector<uint8_t> good = Gradient(4, 4)->EncodeToPNG();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Half the file must reach past the header chunk, because the expected message names chunk 1.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> garbage(300, 0x5A);
    const Case cases[] = {
        {"too wide", WithPngSize(good, ImageCodec::kMaxImageSide + 1, 4), "too large"},
        {"too many pixels", WithPngSize(good, 8000, 8000), "too large"},
        {"huge both ways", WithPngSize(good, 0x7FFFFFFF, 0x7FFFFFFF), ""},
        {"truncated", truncated, "not a readable PNG image (the file ends inside chunk 1"},
        {"not an image", garbage, "not a PNG or JPEG image"},
        {"empty", {}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, img, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused image must leave no pixels in the output.
        EXPECT_TRUE(img.rgba.empty());
        // A texture asked to load it becomes a small grey placeholder.
        auto* tex = Resources::CreateInMemory<Texture2D>();
        // Given another size first, so the 2 x 2 result shows that the failed load replaced the
        // old contents.
        tex->Reinitialize(16, 16);
        EXPECT_FALSE(tex->LoadImage(c.bytes));
        EXPECT_EQ(tex->width(), 2);
        EXPECT_EQ(tex->height(), 2);
        EXPECT_EQ(tex->GetPixels32()[0], (Rgba8{128, 128, 128, 255}));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadImage: "));
}

TEST_F(ImageTest, PngFilesLoadAsTexturesThroughResources) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "worbel_render_assets";
    std::filesystem::create_directories(dir / "textures");
    Texture2D* src = Gradient(8, 4);
    ASSERT_TRUE(WriteAllBytesAtomic(dir / "textures" / "grad.png", src->EncodeToPNG()));
    ASSERT_TRUE(WriteAllBytesAtomic(dir / "textures" / "bad.png", std::vector<uint8_t>(64, 1)));
    Application::SetAssetsPath(dir.string());
    auto* tex = dynamic_cast<Texture2D*>(Resources::LoadAsset("textures/grad.png"));
    auto* bad = Resources::LoadAsset("textures/bad.png");
    // Reset before the checks, since a fatal one leaves the test at once and the path would stay
    // set for later tests.
    Application::SetAssetsPath("");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixels32(), src->GetPixels32());
    EXPECT_EQ(bad, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
