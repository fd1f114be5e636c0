/*
 * Keeps textures on the CPU and GPU in step across changes of GL context. A Texture2D owns its
 * pixels, bottom row first; edits only mark it dirty, and the upload happens when NativeHandle or
 * Apply asks for it. A RenderTexture has no CPU copy: Create builds its target on demand and
 * rebuilds it when size or depth changed. Both remember the context generation their GPU name came
 * from, so a name from a lost context is forgotten rather than used or deleted. Sprites add a
 * rectangle on a texture and turn it into uv coordinates.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/screen.h"
#include "engine/platform/data_file.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"

namespace Engine {

template <>
struct EnumNames<FilterMode> {
    static constexpr std::array<const char*, 3> names{"Point", "Bilinear", "Trilinear"};
};
template <>
struct EnumNames<TextureWrapMode> {
    static constexpr std::array<const char*, 3> names{"Repeat", "Clamp", "Mirror"};
};

ENGINE_REGISTER(Texture) {}
ENGINE_REGISTER(Texture2D) {}
ENGINE_REGISTER(RenderTexture) {}
ENGINE_REGISTER(Sprite) {}

namespace {
// The raw pointer and the Ref are always set together; active() compares them to notice a texture
// that has since been destroyed.
RenderTexture* gActive = nullptr;
Ref<RenderTexture> gActiveRef;

// Returns null with error set when reading or decoding fails.
std::unique_ptr<Object> LoadTextureFile(const std::string& fullPath, std::string& error) {
    DataFileRead file = ReadDataFile(fullPath, DataFileLimit::kImage);
    if (!file) {
        error = "image file " + file.error;
        return nullptr;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                         file.bytes.size());
    DecodedImage img;
    if (!ImageCodec::Decode(bytes, img, error)) return nullptr;
    auto tex = std::make_unique<Texture2D>();
    // px counts pixels while img.rgba counts bytes, hence the factor 4 on the source side only. In
    // an image 4 rows high, row 0 of px takes file row 3.
    std::vector<Rgba8> px(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    // File rows are top first; textures keep the bottom row first.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * static_cast<size_t>(img.width)],
                    &img.rgba[static_cast<size_t>(img.height - 1 - y) * static_cast<size_t>(img.width) * 4],
                    static_cast<size_t>(img.width) * 4);
    // The size must be set first, because SetPixels32 refuses a vector whose length differs from
    // the current pixel count.
    tex->Reinitialize(img.width, img.height);
    tex->SetPixels32(std::move(px));
    // Image files are drawn at many sizes (icons on buttons, tiled ground): mipmaps keep them smooth
    // when shown smaller than they are.
    tex->filterMode = FilterMode::Trilinear;
    return tex;
}

// One loader serves all three extensions, since decoding looks only at the bytes.
[[maybe_unused]] const bool kLoaders = [] {
    Resources::RegisterLoader("png", LoadTextureFile);
    Resources::RegisterLoader("jpg", LoadTextureFile);
    Resources::RegisterLoader("jpeg", LoadTextureFile);
    return true;
}();

GpuFilter FilterOf(FilterMode f) {
    return f == FilterMode::Point       ? GpuFilter::Nearest
           : f == FilterMode::Trilinear ? GpuFilter::Trilinear
                                        : GpuFilter::Linear;
}
GpuWrap WrapOf(TextureWrapMode w) {
    return w == TextureWrapMode::Clamp    ? GpuWrap::Clamp
           : w == TextureWrapMode::Mirror ? GpuWrap::Mirror
                                          : GpuWrap::Repeat;
}
}  // namespace

// ---- Texture ----

Texture::~Texture() {
    // A RenderTexture has already zeroed glName_ in its own Release by now, so its colour texture
    // is not deleted twice.
    ReleaseGpu();
}

// The generation check matters because a new context may give the same number to an unrelated
// texture.
bool Texture::GpuNameValid() const {
    return glName_ != 0 && GlContext::IsCurrent() && glGeneration_ == GlContext::Generation();
}

void Texture::AdoptGpuName(uint32_t name) {
    glName_ = name;
    glGeneration_ = GlContext::Generation();
}

void Texture::ReleaseGpu() {
    // A name from an earlier context is dropped without a delete call, which could otherwise hit a
    // texture of the current context.
    if (GpuNameValid()) GpuDevice::DeleteTexture(glName_);
    glName_ = 0;
}

uint32_t Texture::NativeHandle() {
    if (!GlContext::IsCurrent()) return 0;
    // Clearing a stale name makes Upload create a new texture even if dirty_ is false.
    if (glName_ && !GpuNameValid()) glName_ = 0;
    Upload();
    return glName_;
}

// ---- Texture2D ----

Texture2D::Texture2D() {
    Reinitialize(2, 2);
}
Texture2D::Texture2D(int width, int height) {
    Reinitialize(width, height);
}

// Discards the old pixels and leaves transparent black. Sizes below 1 become 1, which keeps the
// clamps in GetPixel and the divisions in uvRect valid.
void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Rgba8{0, 0, 0, 0});
    dirty_ = true;
}

// Coordinates outside the texture read the nearest edge pixel: in a texture 4 wide, x = 9 reads
// column 3. SetPixel ignores such coordinates instead.
Rgba Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Rgba::FromRgba8(
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

void Texture2D::SetPixel(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c.ToRgba8();
    // Only marks the change, so a run of SetPixel calls costs a single upload later.
    dirty_ = true;
}

// Takes over the vector. A wrong length changes nothing and returns false.
bool Texture2D::SetPixels32(std::vector<Rgba8> pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = std::move(pixels);
    dirty_ = true;
    return true;
}

// Copies from the active render texture, or from the frame when none is active, into the CPU
// pixels. The GPU copy follows at the next upload.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    if (!GlContext::IsCurrent()) {
        Log::Warning("ReadPixels needs a display: nothing was read");
        return;
    }
    RenderTexture* src = RenderTexture::active();
    int srcW = Screen::width(), srcH = Screen::height();
    uint32_t fbo = 0;
    if (src) {
        // The target may not exist yet or may have an outdated size; Create settles that before
        // its framebuffer is used.
        if (!src->Create()) return;
        srcW = src->width();
        srcH = src->height();
        fbo = src->framebuffer();
    } else {
        fbo = GpuDevice::FrameFramebuffer();
    }
    int x0 = static_cast<int>(source.x), y0 = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // Clip to the source, then to this texture.
    int cx0 = std::max(x0, 0), cy0 = std::max(y0, 0);
    // Cutting the left or bottom edge shifts the destination by the same amount. Reading (-10, 0,
    // 50, 50) to (0, 0) gives cx0 = 0, cx1 = 40 and dx = 10, so 40 columns land from column 10 on.
    int cx1 = std::min(x0 + w, srcW), cy1 = std::min(y0 + h, srcH);
    int dx = destX + (cx0 - x0), dy = destY + (cy0 - y0);
    // A negative destination skips source pixels instead: with x0 = 0 and destX = -5, reading
    // starts at source column 5 and writes from column 0.
    if (dx < 0) cx0 -= dx, dx = 0;
    if (dy < 0) cy0 -= dy, dy = 0;
    // Limits the copy to the room right of dx: 90 columns for a texture 100 wide with dx = 10.
    cx1 = std::min(cx1, cx0 + (width_ - dx));
    cy1 = std::min(cy1, cy0 + (height_ - dy));
    if (cx0 != x0 || cy0 != y0 || cx1 != x0 + w || cy1 != y0 + h)
        Log::Warning("ReadPixels: the rectangle (" + std::to_string(x0) + ", " + std::to_string(y0) + ", " +
                     std::to_string(w) + ", " + std::to_string(h) + ") was clipped to the " +
                     std::to_string(srcW) + "x" + std::to_string(srcH) + " source and the " +
                     std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    // Nothing overlaps, so the pixels and dirty_ stay as they were.
    if (cx1 <= cx0 || cy1 <= cy0) return;
    // width_ is the row length of the destination, so a narrow block lands correctly inside wider
    // rows.
    GpuDevice::ReadPixels(
        fbo, cx0, cy0, cx1 - cx0, cy1 - cy0, width_,
        &pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)]);
    dirty_ = true;
}

void Texture2D::Apply() {
    // Forced because filterMode and wrapMode can change without setting dirty_; Apply sends them
    // along with the pixels. With no context, the upload waits for NativeHandle.
    dirty_ = true;
    if (GlContext::IsCurrent()) Upload();
}

void Texture2D::Upload() {
    if (!GlContext::IsCurrent()) return;
    // The new context holds none of the old data, so the pixels have to be sent again.
    if (glName_ && !GpuNameValid()) glName_ = 0, dirty_ = true;
    if (glName_ && !dirty_) return;
    if (!glName_) AdoptGpuName(GpuDevice::CreateTexture());
    GpuDevice::UploadTexture(glName_, width_, height_, pixels_.data(), FilterOf(filterMode),
                             WrapOf(wrapMode));
    dirty_ = false;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return ImageCodec::EncodePNG(reinterpret_cast<const uint8_t*>(pixels_.data()), width_, height_, true);
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    return ImageCodec::EncodeJPG(reinterpret_cast<const uint8_t*>(pixels_.data()), width_, height_, true,
                                 quality);
}

// The texture takes the image's size. On failure it becomes a 2x2 opaque grey, so it can still be
// drawn, and the result is false.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    DecodedImage img;
    std::string error;
    if (!ImageCodec::Decode(bytes, img, error)) {
        Log::Warning("LoadImage: " + error);
        Reinitialize(2, 2);
        for (Rgba8& p : pixels_) p = Rgba8{128, 128, 128, 255};
        return false;
    }
    Reinitialize(img.width, img.height);
    // Bytes per image row. Rows are copied in reverse to put the bottom one first.
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(img.width)],
                    &img.rgba[static_cast<size_t>(img.height - 1 - y) * row], row);
    dirty_ = true;
    return true;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depthBits) : depth(depthBits) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

RenderTexture::~RenderTexture() {
    // Keeps the global from pointing at a destroyed object.
    if (gActive == this) gActive = nullptr;
    Release();
}

// Only records the size; the next Create sees the mismatch and rebuilds the target.
void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

RenderTexture* RenderTexture::active() {
    return gActiveRef.Get() == gActive ? gActive : nullptr;
}
void RenderTexture::SetActive(RenderTexture* texture) {
    gActive = texture;
    gActiveRef = texture;
}

void RenderTexture::Release() {
    // The target owns the colour texture: deleted with it, not by ReleaseGpu.
    if (GpuNameValid()) GpuDevice::DeleteTarget(target_);
    target_ = {};
    glName_ = 0;
    builtDepth_ = 0;
}

// Cheap to call before each use: it returns at once when the existing target matches in size and
// depth. A rebuild loses what was drawn before.
bool RenderTexture::Create() {
    if (!GlContext::IsCurrent()) return false;
    if (width_ < 1 || height_ < 1) width_ = height_ = 1;
    // Must run before the comparison below, or a target from a lost context with matching size
    // would pass as usable.
    if (target_.framebuffer && !GpuNameValid()) {
        // Names of a context that is gone.
        glName_ = 0;
        target_ = {};
    }
    if (target_.framebuffer && target_.width == width_ && target_.height == height_ && builtDepth_ == depth)
        return true;
    Release();
    if (!GpuDevice::CreateTarget(target_, width_, height_, depth > 0, FilterOf(filterMode))) {
        Log::Error("Render texture " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " is incomplete");
        return false;
    }
    // The colour texture's name stands for the whole target, so GpuNameValid also tells whether
    // the framebuffer is usable.
    AdoptGpuName(target_.color);
    builtDepth_ = depth;
    return true;
}

// The sample count is held to 1 to 8, so 16 becomes 8. Without multisampling it still returns
// true, as drawing can go on; false means there is no target at all.
bool RenderTexture::BindForDrawing(int samples) {
    if (!Create()) return false;
    if (!GpuDevice::BindTargetForDrawing(target_, std::clamp(samples, 1, 8)))
        Log::Warning("Multisampled render target unavailable: drawing without anti-aliasing");
    return true;
}

// Belongs after the draws that followed BindForDrawing, and before the colour texture is read.
void RenderTexture::ResolveAfterDraw() {
    GpuDevice::ResolveTarget(target_);
}

// ---- Sprite ----

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    auto* s = Resources::CreateInMemory<Sprite>();
    s->texture = texture;
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

// A rect without a positive width and height means the whole texture; with no texture either, a
// unit rect is returned.
Rect Sprite::textureRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    Texture2D* t = texture.Get();
    return t ? Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())) : Rect(0, 0, 1, 1);
}

// Gives two corners, not a corner and a size. In a 64x32 texture, rect (16, 8, 32, 16) becomes
// (0.25, 0.25, 0.75, 0.75).
Vec4 Sprite::uvRect() const {
    Texture2D* t = texture.Get();
    if (!t) return {0, 0, 1, 1};
    Rect r = textureRect();
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

}  // namespace Engine
