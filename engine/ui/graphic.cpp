/*
 * Turns UI components into quads for drawing and decides whether a screen point hits them. Each
 * Populate works out a rectangle in local space and hands it to EmitRect, which transforms the
 * corners and attaches the tint and clip. HitTest starts from the same RectTransform and the same
 * RectMask2D clip, so both paths depend on ClipOf and its marker for "no mask".
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

ENGINE_REGISTER(Graphic) {}
ENGINE_REGISTER(Image) {
    type.Method("SetNativeSize", &Image::SetNativeSize);
}
ENGINE_REGISTER(RawImage) {}
ENGINE_REGISTER(RectMask2D) {}

void Graphic::OnCreate() {
    gameObject()->SetLayer(5);
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}
Canvas* Graphic::canvas() const {
    return Canvas::Of(this);
}

bool Graphic::IsRaycastLocationValid(Vec2) const {
    return true;
}

namespace {
// A negative width is how ClipOf says that no mask applies. Points on the edge count as inside.
bool InsideClip(const Rect& clip, Vec2 p) {
    return clip.width < 0 ||
           (p.x >= clip.XMin() && p.x <= clip.XMax() && p.y >= clip.YMin() && p.y <= clip.YMax());
}
}  // namespace

bool Graphic::HitTest(Vec2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    if (!InsideClip(RectMask2D::ClipOf(this), screenPoint)) return false;
    return IsRaycastLocationValid(screenPoint);
}

Rgba Graphic::EffectiveColor() const {
    Rgba c = color;
    c.a *= CanvasGroup::AlphaOf(this);
    return c;
}

void Graphic::EmitRect(std::vector<UIQuad>& out, Vec2 a, Vec2 b, Vec4 uv, Texture* texture, Rgba tint,
                       bool alphaTexture) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Mat4 m = rt->localToWorld();
    UIQuad q;
    // The corners run around the rectangle from a: (0, 0) and (4, 2) give (0, 0), (0, 2), (4, 2),
    // (4, 0). The z of the transformed points is dropped.
    const Vec3 local[4] = {{a.x, a.y, 0}, {a.x, b.y, 0}, {b.x, b.y, 0}, {b.x, a.y, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec3 w = m.MultiplyPoint3x4(local[i]);
        q.corners[i] = {w.x, w.y};
    }
    q.uv = uv;
    q.color = tint;
    q.texture = texture;
    q.alphaTexture = alphaTexture;
    q.clip = RectMask2D::ClipOf(this);
    out.push_back(q);
}

void Graphic::Populate(std::vector<UIQuad>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    EmitRect(out, r.Position(), r.Position() + r.Size(), {0, 0, 1, 1}, nullptr, EffectiveColor());
}

// ---- Image ----

void Image::Populate(std::vector<UIQuad>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Sprite* s = sprite.Get();
    Texture2D* tex = s ? s->texture.Get() : nullptr;
    // Without a sprite or texture an Image still draws a plain tinted rectangle, while RawImage
    // emits nothing.
    if (!tex) {
        EmitRect(out, r.Position(), r.Position() + r.Size(), {0, 0, 1, 1}, nullptr, EffectiveColor());
        return;
    }
    Vec2 lo = r.Position(), hi = r.Position() + r.Size();
    Rect tr = s->textureRect();
    if (preserveAspect && tr.width > 0 && tr.height > 0 && r.width > 0 && r.height > 0) {
        // The smaller ratio makes the sprite fit both ways: a 50 by 50 sprite in a 200 by 100 rect
        // has ratios 4 and 2, so it is drawn 100 by 100, centred.
        float k = std::min(r.width / tr.width, r.height / tr.height);
        Vec2 size{tr.width * k, tr.height * k};
        Vec2 c = r.Center();
        lo = c - size * 0.5f;
        hi = c + size * 0.5f;
    }
    EmitRect(out, lo, hi, s->uvRect(), tex, EffectiveColor());
}

float Image::preferredWidth() const {
    Sprite* s = sprite.Get();
    // 64 pixels at 200 per unit give 32. The lower bound keeps a zero pixelsPerUnit from dividing
    // by zero.
    return s ? s->textureRect().width * 100.0f / std::max(s->pixelsPerUnit, 0.0001f) : 0.0f;
}

float Image::preferredHeight() const {
    Sprite* s = sprite.Get();
    return s ? s->textureRect().height * 100.0f / std::max(s->pixelsPerUnit, 0.0001f) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {preferredWidth(), preferredHeight()};
}

// ---- RawImage ----

void RawImage::Populate(std::vector<UIQuad>& out) const {
    RectTransform* rt = rectTransform();
    Texture* tex = texture.Get();
    if (!rt || !tex) return;  // a destroyed texture shows nothing
    Rect r = rt->rect();
    // EmitRect takes minimum and maximum corners, not a size: uvRect (0.5, 0, 0.5, 1) becomes
    // (0.5, 0, 1, 1).
    EmitRect(out, r.Position(), r.Position() + r.Size(), {uvRect.x, uvRect.y, uvRect.XMax(), uvRect.YMax()},
             tex, EffectiveColor());
}

// ---- RectMask2D ----

Rect RectMask2D::ClipOf(const Component* component) {
    Rect clip{0, 0, -1, -1};
    // Starts at the component's own object, so a mask there clips it too.
    for (Transform* t = component ? component->transform() : nullptr; t; t = t->parent()) {
        auto* mask = t->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        auto* rt = t->GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->worldRect();
        if (clip.width < 0) {
            clip = r;
        } else {
            float x0 = std::max(clip.XMin(), r.XMin()), y0 = std::max(clip.YMin(), r.YMin());
            float x1 = std::min(clip.XMax(), r.XMax()), y1 = std::min(clip.YMax(), r.YMax());
            // The max keeps masks that do not overlap from giving a negative width, which would
            // read as unmasked: x ranges 0 to 100 and 150 to 200 give x0 150 and x1 100, so the
            // clip has width 0 at 150.
            clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
    }
    return clip;
}

}  // namespace Engine
