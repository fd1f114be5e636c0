/*
 * Draws the scene once per frame: each camera into its own target or the frame, then the overlays
 * on top. RenderCamera turns the registered renderers into short-lived DrawItems, sorts them into
 * opaque, transparent and 2D lists, and runs the registered passes after the opaque list.
 * DrawItemNow draws an item from any list, picking material and shader per sub-mesh. Camera and
 * light values travel in a FrameShared whose stamp tells each shader program whether it already
 * holds them, so anything that changes those values needs a new stamp. WarmDraw sends a single
 * renderer down the same path into a tiny target.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/frame_stats.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_buffers.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader_program.h"

namespace Engine {

namespace {

// Runs during static initialisation; the variable exists only for that side effect.
[[maybe_unused]] const bool kFactory = [] {
    // Early, so that window events are pumped before the input system reads them.
    Runtime::RegisterSystemFactory(-100, [](Runtime& rt) { return std::make_unique<RenderSystem>(rt); });
    return true;
}();

// One renderer queued for drawing. The pointers are borrowed, so an item must not outlive the
// RenderCamera or WarmDraw call that built it.
struct DrawItem {
    Renderer* renderer;
    Mesh* mesh;
    Mat4 model;
    // Depth along the camera's forward axis, used only for sorting; WarmDraw leaves it at 0.
    float distance;
    PropertySet extra;  // values the renderer itself supplies (sprites)
    bool twoSided;
};

// Values shared by all draws of one camera pass, uploaded by ApplyProgram.
struct FrameShared {
    Mat4 view, proj, vp;
    Vec3 cameraPos;
    Vec3 lightDir;
    Vec3 lightColor;
    Vec3 ambient;
    // Starts at 1, not 0, because ApplyProgram divides by both and WarmDraw never sets them.
    float width = 1, height = 1;
    uint64_t stamp = 0;
};

Material* DefaultMaterial(const char* shader) {
    // Cached per runtime through Resources, whose cache ends with the runtime.
    static Ref<Material> lit, sprite;
    // There are only two slots: any name but "Sprite" shares the lit one, so a third shader name
    // would need a slot of its own.
    Ref<Material>& slot = std::string(shader) == "Sprite" ? sprite : lit;
    if (!slot) {
        auto* m = Resources::CreateInMemory<Material>();
        m->SetName(std::string("Default-") + shader);
        m->shader = Shader::Find(shader);
        slot = m;
    }
    return slot.Get();
}

// One quad serves all sprites, so per-sprite size and texture region must come from the item's
// matrix and properties, never from changes to this mesh.
Mesh* SpriteQuad() {
    static Ref<Mesh> quad;
    if (!quad) {
        auto* m = Resources::CreateInMemory<Mesh>();
        m->SetName("SpriteQuad");
        // Unit square from (0,0) to (1,1) in XY, front towards -Z; the model matrix sizes and places it.
        m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        m->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        m->RecalculateBounds();
        quad = m;
    }
    return quad.Get();
}

// Raised before each use, so the first stamp handed out is 1 and no two camera passes share one.
uint64_t gPassStamp = 0;

// Uniforms stay in a program between draws, so one upload per program and pass is enough. The
// setters take only a location, so the program must already be in use.
void ApplyProgram(ShaderProgram& p, const FrameShared& f) {
    if (p.frameStamp == f.stamp) return;
    p.frameStamp = f.stamp;
    ShaderProgram::SetMatrix(p.matrixVP, f.vp);
    ShaderProgram::SetMatrix(p.matrixV, f.view);
    ShaderProgram::SetMatrix(p.matrixP, f.proj);
    ShaderProgram::SetVector(p.cameraPos, f.cameraPos);
    ShaderProgram::SetVector(p.lightDir, f.lightDir);
    ShaderProgram::SetVector(p.lightColor, f.lightColor);
    ShaderProgram::SetVector(p.ambientColor, f.ambient);
    const float t = Time::time();
    // At t = 10 this gives (0.5, 10, 20, 30), so shaders can pick a speed without multiplying.
    ShaderProgram::SetVector(p.time, Vec4{t / 20.0f, t, t * 2.0f, t * 3.0f});
    ShaderProgram::SetVector(p.screenParams,
                             Vec4{f.width, f.height, 1.0f + 1.0f / f.width, 1.0f + 1.0f / f.height});
}

// Draws every sub-mesh of an item with its material slot.
void DrawItemNow(const DrawItem& item, const FrameShared& f, bool transparentPass) {
    // Null when the mesh has no GPU buffers to draw from; the item is then skipped.
    const GpuMeshBuffers* gpu = MeshBuffers(*item.mesh);
    if (!gpu) return;
    Renderer& r = *item.renderer;
    const auto& subs = item.mesh->subMeshes();
    // A mesh without sub-meshes still gets one round, which draws its whole index list.
    const size_t slots = std::max<size_t>(1, subs.size());
    for (size_t s = 0; s < slots; ++s) {
        Material* mat = nullptr;
        // With two materials, sub-mesh 2 takes index min(2, 1) = 1. The empty check keeps size() -
        // 1 from wrapping around.
        if (!r.sharedMaterials.empty())
            mat = r.sharedMaterials[std::min(s, r.sharedMaterials.size() - 1)].Get();
        // Also reached when the slot exists but its material is null.
        if (!mat) mat = DefaultMaterial(r.isSorted2D() ? "Sprite" : "Lit");
        if (!mat) continue;
        Shader* shader = mat->resolvedShader();
        if (!shader) shader = DefaultMaterial(r.isSorted2D() ? "Sprite" : "Lit")->resolvedShader();
        if (!shader) continue;
        const bool transparent = shader->blend() != Shader::Blend::Opaque;
        // 3D items are drawn by the pass that matches the shader's blending. 2D items ignore the
        // filter, since their sorting order must hold whatever their shaders do.
        if (transparent != transparentPass && !r.isSorted2D()) continue;
        ShaderProgram* prog = shader->program();
        if (!prog) continue;
        prog->Use();
        ApplyProgram(*prog, f);
        GpuDevice::SetState(ShaderProgram::StateFor(*shader, !(item.twoSided || transparent)));
        ShaderProgram::SetMatrix(prog->objectToWorld, item.model);
        ShaderProgram::SetNormalMatrix(prog->normalMatrix, item.model);
        prog->ApplyProperties({r.propertyOverrides(static_cast<int>(s)),
                               item.extra.empty() ? nullptr : &item.extra, &mat->values()});
        uint32_t first = 0, count = static_cast<uint32_t>(item.mesh->triangles().size());
        if (!subs.empty()) {
            // Clamped so a bad range cannot read past the index list: with 300 indices, a sub-mesh
            // at 240 asking for 90 draws 60, and one starting at 400 draws none.
            first = std::min<uint32_t>(subs[s].firstIndex, count);
            count = std::min<uint32_t>(subs[s].indexCount, count - first);
        }
        GpuDevice::DrawTriangles(*gpu, first, count);
    }
}

// Fills in mesh, matrix and properties for a sprite; false means there is no sprite and nothing to
// draw.
bool SpriteItem(SpriteRenderer& sr, DrawItem& item) {
    Sprite* sp = sr.sprite.Get();
    if (!sp) return false;
    const Rect rc = sp->textureRect();
    // A 64x32 pixel rect at 32 pixels per unit is 2x1 units. With pivot (0.5, 0) the quad's corner
    // (1, 1) scales to (2, 1), moves to (1, 1), and flipX then mirrors it to (-1, 1). Flipping
    // last makes the sprite turn about its pivot.
    const float w = rc.width / sp->pixelsPerUnit, h = rc.height / sp->pixelsPerUnit;
    // Place the unit quad: scale to size, move the pivot to the origin, mirror for flips.
    Mat4 local = Mat4::Scale({sr.flipX ? -1.0f : 1.0f, sr.flipY ? -1.0f : 1.0f, 1.0f}) *
                 Mat4::Translate({-sp->pivot.x * w, -sp->pivot.y * h, 0.0f}) * Mat4::Scale({w, h, 1.0f});
    item.model = sr.transform()->localToWorldMatrix() * local;
    item.mesh = SpriteQuad();
    // A single flip mirrors the quad and reverses its winding, so the sprite must be drawable from
    // either side.
    item.twoSided = true;
    const Vec4 uv = sp->uvRect();
    item.extra.SetTexture(Shader::PropertyToID("_MainTex"), sp->texture.Get());
    // Scale first, then offset: a region from 0.25 to 0.75 gives scale 0.5 and offset 0.25, which
    // maps the quad's 0..1 onto it.
    item.extra.SetVector(Shader::PropertyToID("_MainTex_ST"), {uv.z - uv.x, uv.w - uv.y, uv.x, uv.y});
    item.extra.SetVector(Shader::PropertyToID("_Color"), {sr.color.r, sr.color.g, sr.color.b, sr.color.a});
    return true;
}

}  // namespace

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}
RenderSystem::~RenderSystem() = default;

// Ids come from one counter shared with overlays, so an id names a single hook and Unregister can
// search both lists. The stable sort keeps hooks of equal order in registration order.
int RenderSystem::RegisterPass(int order, std::function<void(const RenderContext&)> pass) {
    passes_.push_back({nextId_, order, std::move(pass), {}});
    std::stable_sort(passes_.begin(), passes_.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return nextId_++;
}

int RenderSystem::RegisterOverlay(int order, std::function<void(int, int)> overlay) {
    overlays_.push_back({nextId_, order, {}, std::move(overlay)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return nextId_++;
}

void RenderSystem::Unregister(int id) {
    std::erase_if(passes_, [id](const Hook& h) { return h.id == id; });
    std::erase_if(overlays_, [id](const Hook& h) { return h.id == id; });
}

bool RenderSystem::IsHeadless() const {
    return Display::isHeadless();
}
bool RenderSystem::HasGL() const {
    return GlContext::IsCurrent();
}

void RenderSystem::OnFrameBegin() {
    if (Display::isOpen()) Display::PumpEvents();
}

void RenderSystem::OnRender() {
    if (!Display::isOpen()) return;
    // Picks up captures whose drawing the GPU has finished; this only polls and does not hold up
    // the frame.
    ScreenCapture::CollectReadBacks();
    RenderFrame();
    GpuDevice::PresentFrame();
    if (++frames_ % 120 == 0) SweepMeshBuffers();
}

void RenderSystem::OnShutdown() {
    ScreenCapture::WaitForPendingWrites();
}

void RenderSystem::RenderFrame() {
    if (!GlContext::IsCurrent()) return;
    FrameStats::BeginFrame();
    GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
    GpuDevice::SetViewport(0, 0, Screen::width(), Screen::height());
    GpuDevice::SetScissor(0, 0, -1, -1);
    // Cleared in full first, because cameras may cover only part of the frame or clear no colour
    // themselves.
    GpuDevice::Clear(true, 0, 0, 0, 1, true);
    for (Camera* cam : Camera::allCameras()) RenderCamera(*cam);
    GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
    // The last camera leaves its own viewport set, and overlays expect the full frame.
    GpuDevice::SetViewport(0, 0, Screen::width(), Screen::height());
    GpuDevice::SetState({GpuBlend::Alpha, false, true, false});
    // Copy: an overlay may unregister itself.
    auto overlays = overlays_;
    // Because the list is a copy, an overlay removed by an earlier one still runs this frame.
    for (auto& o : overlays) o.overlay(Screen::width(), Screen::height());
    GpuDevice::Unbind();
    FrameStats::EndFrame();
}

namespace {
// A target of the frame's formats (RGBA8, depth and stencil) for warm-up draws, per GL context.
uint32_t WarmFramebuffer() {
    static GpuTarget target;
    static uint64_t generation = 0;
    if (target.framebuffer && generation != GlContext::Generation()) target = {};  // a context that is gone
    if (!target.framebuffer) {
        if (!GpuDevice::CreateTarget(target, 4, 4, true, GpuFilter::Linear)) return 0;
        generation = GlContext::Generation();
    }
    return target.framebuffer;
}
}  // namespace

// The matrices are identity because the picture does not matter, only that the draw happens. It
// returns silently when there is no context, mesh, sprite or target.
void RenderSystem::WarmDraw(Renderer& renderer) {
    if (!GlContext::IsCurrent()) return;
    DrawItem item{&renderer, nullptr, Mat4::Identity, 0.0f, {}, false};
    if (auto* sr = GameObject::ComponentAs<SpriteRenderer>(&renderer)) {
        if (!SpriteItem(*sr, item)) return;
    } else {
        item.mesh = renderer.drawnMesh();
        if (!item.mesh) return;
    }
    const uint32_t framebuffer = WarmFramebuffer();
    if (!framebuffer) return;
    GpuDevice::BindFramebuffer(framebuffer);
    GpuDevice::SetViewport(0, 0, 4, 4);
    GpuDevice::SetScissor(0, 0, -1, -1);
    GpuDevice::Clear(true, 0, 0, 0, 1, true);
    FrameShared f;
    f.view = f.proj = f.vp = Mat4::Identity;
    // The fresh stamp uploads these identity matrices; the next camera takes another stamp and so
    // replaces them.
    f.stamp = ++gPassStamp;
    // One call per blending kind covers all sub-meshes of a 3D renderer. A 2D one ignores the
    // filter, so a second call would only repeat the first.
    DrawItemNow(item, f, false);
    if (!renderer.isSorted2D()) DrawItemNow(item, f, true);
    GpuDevice::SetState({GpuBlend::Off, true, true, false});
    GpuDevice::Unbind();
    GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
}

// Draws one camera without overlays, and can be called outside RenderFrame, so it binds its target
// itself and goes back to the frame's framebuffer at the end.
void RenderSystem::RenderCamera(Camera& cam) {
    if (!GlContext::IsCurrent()) return;
    RenderTexture* rt = cam.targetTexture.Get();
    int tw = Screen::width(), th = Screen::height();
    if (rt) {
        // Uses the higher of the texture's and the global anti-aliasing. If the target cannot be
        // bound, the camera draws nothing.
        if (!rt->BindForDrawing(std::max(rt->antiAliasing, QualitySettings::antiAliasing()))) return;
        tw = rt->width();
        th = rt->height();
    } else {
        GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
    }
    const int vx = static_cast<int>(cam.rect.x * static_cast<float>(tw)),
              vy = static_cast<int>(cam.rect.y * static_cast<float>(th));
    const int vw = cam.pixelWidth(), vh = cam.pixelHeight();
    GpuDevice::SetViewport(vx, vy, vw, vh);
    // Clearing obeys the scissor but not the viewport; without it, a camera covering half the
    // screen would wipe the other half too.
    GpuDevice::SetScissor(vx, vy, vw, vh);
    const Rgba cc = cam.clearColor;
    // SolidColor clears colour and depth, Depth clears depth only, and other flags keep both.
    GpuDevice::Clear(
        cam.clearFlags == CameraClearFlags::SolidColor, cc.r, cc.g, cc.b, cc.a,
        cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Depth);
    GpuDevice::SetScissor(0, 0, -1, -1);
    GpuDevice::SetState({GpuBlend::Off, true, true, true});

    FrameShared f;
    f.view = cam.viewMatrix();
    f.proj = cam.projectionMatrix();
    f.vp = f.proj * f.view;
    f.cameraPos = cam.transform()->position();
    f.width = static_cast<float>(vw);
    f.height = static_cast<float>(vh);
    f.stamp = ++gPassStamp;
    // Used when the scene has no light: no directional part and full ambient, so objects show in
    // their plain colours.
    f.lightDir = Vec3{0, 0, -1};
    f.lightColor = Vec3::Zero;
    f.ambient = Vec3::One;

    // The first light, then the renderers that the mask lets through, both from their registries.
    const std::vector<Component*>& lights = runtime_.Registry(Light::StaticType()).Items();
    if (!lights.empty()) {
        const auto* light = static_cast<const Light*>(lights.front());
        // Negated, so it points from the surface towards the light.
        f.lightDir = light->transform()->forward() * -1.0f;
        const Rgba lc = light->color * light->intensity;
        f.lightColor = {lc.r, lc.g, lc.b};
        // The ambient setting counts only when a light exists; otherwise the full ambient above
        // stays.
        const Rgba a = RenderSettings::ambientLight();
        f.ambient = {a.r, a.g, a.b};
    }
    std::vector<DrawItem> opaque, transparent, sorted2D;
    const Vec3 camFwd = cam.transform()->forward();
    for (Component* comp : runtime_.Registry(Renderer::StaticType()).Items()) {
        GameObject* go = comp->gameObject();
        // The & 31 keeps the shift within 32 bits. Layer 5 needs mask bit 32; layer 33 would count
        // as layer 1.
        if (!((cam.cullingMask >> (go->layer() & 31)) & 1u)) continue;
        auto* r = static_cast<Renderer*>(comp);
        DrawItem item{r, nullptr, {}, 0.0f, {}, false};
        if (auto* sr = GameObject::ComponentAs<SpriteRenderer>(r)) {
            if (!SpriteItem(*sr, item)) continue;
        } else {
            item.mesh = r->drawnMesh();
            if (!item.mesh) continue;
            item.model = go->transform()->localToWorldMatrix();
        }
        // Depth along the view direction, not straight-line distance: from the origin looking
        // along +Z, an object at (3, 0, 4) gets 4, not 5. Objects behind the camera get negative
        // values.
        item.distance = Vec3::Dot(go->transform()->position() - f.cameraPos, camFwd);
        if (r->isSorted2D())
            sorted2D.push_back(std::move(item));
        else {
            Material* m = r->sharedMaterial();
            Shader* s = m ? m->resolvedShader() : nullptr;
            if (s && s->blend() != Shader::Blend::Opaque)
                transparent.push_back(std::move(item));
            else
                opaque.push_back(std::move(item));
        }
    }

    // Nearest first: the depth test then rejects hidden pixels before they are shaded, which is most of
    // the frame's cost on a software rasteriser.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    for (const auto& item : opaque) DrawItemNow(item, f, false);
    if (!passes_.empty()) {
        RenderContext ctx{&cam, f.view, f.proj, vw, vh};
        // A copy, so a pass may register or unregister hooks while the loop runs.
        auto passes = passes_;
        for (auto& p : passes) {
            p.pass(ctx);
            // Restore what a pass may have changed.
            GpuDevice::SetViewport(vx, vy, vw, vh);
        }
        // Programs may have been switched behind our back.
        f.stamp = ++gPassStamp;
    }
    // Farthest first, because each blended surface must mix with what already lies behind it.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (const auto& item : transparent) DrawItemNow(item, f, true);
    // Layer outranks order, and order outranks depth: layer 0 with order 5 draws before layer 1
    // with order 0. Full ties keep registry order.
    std::stable_sort(sorted2D.begin(), sorted2D.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingLayerID != b.renderer->sortingLayerID)
            return a.renderer->sortingLayerID < b.renderer->sortingLayerID;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    for (const auto& item : sorted2D) DrawItemNow(item, f, true);

    GpuDevice::SetState({GpuBlend::Off, true, true, false});
    GpuDevice::Unbind();
    // After the last draw, so that sprites are part of the resolved image too.
    if (rt) rt->ResolveAfterDraw();
    GpuDevice::BindFramebuffer(GpuDevice::FrameFramebuffer());
}

}  // namespace Engine
