// Textures: readable RGBA8 images, render targets and sprites.
//
//   Texture2D* tex = Resources::CreateInMemory<Texture2D>();
//   tex->Reinitialize(256, 256);
//   tex->SetPixel(0, 0, Rgba::Red);      // (0, 0) is the bottom-left pixel
//   tex->Apply();                         // uploads to the GPU (now or when a GL context appears)
//   std::vector<uint8_t> png = tex->EncodeToPNG();   // upright: top row first
//   tex->LoadImage(bytes);                // PNG or JPEG; resizes to the image; false on failure
//
// Pixel rows are stored bottom row first, as GL reads and samples them; the PNG and JPEG codecs turn them
// upright. A texture becomes a 2 x 2 grey placeholder when LoadImage fails, so a later draw never shows
// stale content.
//
// RenderTexture: a colour target (RGBA8) with an optional 24-bit depth buffer and optional multisampling,
// created on the GPU the first time something renders into it. RenderTexture::active() is the source of
// Texture2D::ReadPixels; with no active render texture the source is the frame (the screen).
//
// `.png` and `.jpg`/`.jpeg` files below the assets folder load as Texture2D through Resources.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/gpu/gpu_device.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture : public Object {
    ENGINE_OBJECT(Texture, Object)
public:
    ~Texture() override;

    virtual int width() const { return width_; }
    virtual int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // The GPU texture name for custom passes (0 before the texture reached the GPU). Uploads if needed.
    uint32_t NativeHandle();

    template <class V>
    void Fields(V& v) {
        v("filterMode", filterMode);
        v("wrapMode", wrapMode);
    }

protected:
    Texture() = default;
    // Ensures the GPU copy exists and is current; only with a GL context.
    virtual void Upload() {}
    void ReleaseGpu();
    int width_ = 0;
    int height_ = 0;
    // A GL name of an older context is void: dropped, never deleted.
    bool GpuNameValid() const;
    void AdoptGpuName(uint32_t name);
    uint32_t glName_ = 0;
    uint64_t glGeneration_ = 0;
};

class Texture2D : public Texture {
    ENGINE_OBJECT(Texture2D, Texture)
public:
    Texture2D();
    // Transparent black, at least 1 x 1.
    Texture2D(int width, int height);

    // Resizes (clamped to at least 1 x 1) and clears to transparent black.
    void Reinitialize(int width, int height);

    Rgba GetPixel(int x, int y) const;  // clamped coordinates
    void SetPixel(int x, int y, Rgba color);
    const std::vector<Rgba8>& GetPixels32() const { return pixels_; }
    // Sizes must match; false (and nothing changes) otherwise.
    bool SetPixels32(std::vector<Rgba8> pixels);

    // Copies the rectangle `source` of the active render texture (or the frame) to (destX, destY). Parts
    // outside the source or this texture are clipped, with a warning. Needs a GL context.
    void ReadPixels(const Rect& source, int destX, int destY);
    // Sends the CPU pixels to the GPU.
    void Apply();

    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    // Decodes PNG or JPEG bytes into this texture (its size becomes the image's). On failure logs the
    // reason, becomes a 2 x 2 grey placeholder and returns false.
    bool LoadImage(std::span<const uint8_t> bytes);

protected:
    void Upload() override;

private:
    std::vector<Rgba8> pixels_;
    bool dirty_ = true;
};

class RenderTexture : public Texture {
    ENGINE_OBJECT(RenderTexture, Texture)
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    void SetSize(int width, int height);
    int depth = 24;        // 0 or 24: depth buffer bits
    int antiAliasing = 1;  // samples; 1 = none

    // The ReadPixels source; nullptr means the frame.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    // Creates the GPU targets when missing; true when usable. Needs a GL context.
    bool Create();
    void Release();
    bool IsCreated() const { return target_.framebuffer != 0; }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("width", width_);
        v("height", height_);
        v("depth", depth);
        v("antiAliasing", antiAliasing);
    }

    // ---- for the renderer ----
    // Binds the target for drawing with `samples` (multisampled targets resolve in ResolveAfterDraw).
    bool BindForDrawing(int samples);
    void ResolveAfterDraw();
    uint32_t framebuffer() const { return target_.framebuffer; }

protected:
    void Upload() override { Create(); }

private:
    GpuTarget target_;
    int builtDepth_ = 0;
};

// A rectangle of a texture drawn as a 2D image (sprite renderer, UI images).
class Sprite : public Object {
    ENGINE_OBJECT(Sprite, Object)
public:
    Ref<Texture2D> texture;
    Rect rect;               // in texture pixels; empty means the whole texture
    Vec2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100.0f;
    Vec4 border;  // left, bottom, right, top in pixels (sliced UI images)

    static Sprite* Create(Texture2D* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);
    // rect, or the whole texture when rect is empty.
    Rect textureRect() const;
    // Texture coordinates of rect (x, y = min corner; z, w = max corner).
    Vec4 uvRect() const;

    template <class V>
    void Fields(V& v) {
        v("texture", texture);
        v("pivot", pivot);
        v("pixelsPerUnit", pixelsPerUnit);
        v("border", border);
    }
};

}  // namespace Engine
