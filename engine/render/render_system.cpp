#include "engine/render/render_system.h"

#include <epoxy/gl.h>
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/frame_stats.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/window/gl_context.h"
#include "engine/window/gl_device.h"

namespace Engine {

namespace {

[[maybe_unused]] const bool kFactory = [] {
    // Early, so that window events are pumped before the input system reads them.
    Runtime::RegisterSystemFactory(-100, [](Runtime& rt) { return std::make_unique<RenderSystem>(rt); });
    return true;
}();

struct DrawItem {
    Renderer* renderer;
    Mesh* mesh;
    Mat4 model;
    float distance;
    PropertySet extra;  // values the renderer itself supplies (sprites)
    bool twoSided;
};

struct FrameShared {
    Mat4 view, proj, vp;
    Vec3 cameraPos;
    Vec3 lightDir;
    Vec3 lightColor;
    Vec3 ambient;
    float width = 1, height = 1;
    uint64_t stamp = 0;
};

Material* DefaultMaterial(const char* shader) {
    // Cached per runtime through Resources, whose cache ends with the runtime.
    static Ref<Material> lit, sprite;
    Ref<Material>& slot = std::string(shader) == "Sprite" ? sprite : lit;
    if (!slot) {
        auto* m = Resources::CreateInMemory<Material>();
        m->SetName(std::string("Default-") + shader);
        m->shader = Shader::Find(shader);
        slot = m;
    }
    return slot.Get();
}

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

void SetMat3(GLint loc, const Mat4& model) {
    // Normal matrix: inverse transpose of the upper 3x3. (r, c) of N is (c, r) of the inverse.
    Mat4 inv;
    if (!model.TryInverse(inv)) inv = Mat4::Identity;
    float n[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[c * 3 + r] = inv(c, r);
    glUniformMatrix3fv(loc, 1, GL_FALSE, n);
}

const PropertySet::Entry* Resolve(int id, const PropertySet* block, const PropertySet* extra,
                                  const PropertySet* mat) {
    if (block)
        if (const auto* e = block->Find(id)) return e;
    if (extra)
        if (const auto* e = extra->Find(id)) return e;
    if (mat)
        if (const auto* e = mat->Find(id)) return e;
    return nullptr;
}

void ApplyProgram(ShaderProgram& p, const FrameShared& f) {
    if (p.frameStamp == f.stamp) return;
    p.frameStamp = f.stamp;
    if (p.matrixVP >= 0) glUniformMatrix4fv(p.matrixVP, 1, GL_FALSE, f.vp.m);
    if (p.matrixV >= 0) glUniformMatrix4fv(p.matrixV, 1, GL_FALSE, f.view.m);
    if (p.matrixP >= 0) glUniformMatrix4fv(p.matrixP, 1, GL_FALSE, f.proj.m);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
    if (p.lightDir >= 0) glUniform3f(p.lightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
    if (p.lightColor >= 0) glUniform3f(p.lightColor, f.lightColor.x, f.lightColor.y, f.lightColor.z);
    if (p.ambientColor >= 0) glUniform3f(p.ambientColor, f.ambient.x, f.ambient.y, f.ambient.z);
    const float t = Time::time();
    if (p.time >= 0) glUniform4f(p.time, t / 20.0f, t, t * 2.0f, t * 3.0f);
    if (p.screenParams >= 0)
        glUniform4f(p.screenParams, f.width, f.height, 1.0f + 1.0f / f.width, 1.0f + 1.0f / f.height);
}

void SetBlend(Shader::Blend b, bool zWrite) {
    if (b == Shader::Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (b == Shader::Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
}

// Draws every sub-mesh of an item with its material slot.
void DrawItemNow(const DrawItem& item, const FrameShared& f, bool transparentPass) {
    GpuMesh* gpu = GpuDevice::MeshBuffers(*item.mesh);
    if (!gpu) return;
    Renderer& r = *item.renderer;
    const auto& subs = item.mesh->subMeshes();
    const size_t slots = std::max<size_t>(1, subs.size());
    for (size_t s = 0; s < slots; ++s) {
        Material* mat = nullptr;
        if (!r.sharedMaterials.empty())
            mat = r.sharedMaterials[std::min(s, r.sharedMaterials.size() - 1)].Get();
        if (!mat) mat = DefaultMaterial(r.isSorted2D() ? "Sprite" : "Lit");
        if (!mat) continue;
        Shader* shader = mat->resolvedShader();
        if (!shader) shader = DefaultMaterial(r.isSorted2D() ? "Sprite" : "Lit")->resolvedShader();
        if (!shader) continue;
        const bool transparent = shader->blend() != Shader::Blend::Opaque;
        if (transparent != transparentPass && !r.isSorted2D()) continue;
        ShaderProgram* prog = shader->program();
        if (!prog) continue;
        glUseProgram(prog->name);
        ApplyProgram(*prog, f);
        SetBlend(shader->blend(), shader->zWrite());
        if (item.twoSided || transparent)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (prog->objectToWorld >= 0) glUniformMatrix4fv(prog->objectToWorld, 1, GL_FALSE, item.model.m);
        if (prog->normalMatrix >= 0) SetMat3(prog->normalMatrix, item.model);
        const PropertySet* block = r.propertyOverrides(static_cast<int>(s));
        const PropertySet* extra = item.extra.empty() ? nullptr : &item.extra;
        const PropertySet* values = &mat->values();
        for (const auto& p : prog->properties) {
            const PropertySet::Entry* e = Resolve(p.id, block, extra, values);
            if (p.type == GL_SAMPLER_2D) {
                GLuint tex = 0;
                if (e && e->kind == PropertySet::Kind::Texture)
                    if (Texture* t = e->texture.Get()) tex = t->NativeHandle();
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p.unit));
                glBindTexture(GL_TEXTURE_2D, tex ? tex : GpuDevice::WhiteTexture());
                continue;
            }
            Vec4 v = e && e->kind != PropertySet::Kind::Texture ? e->value : p.fallback;
            switch (p.type) {
                case GL_FLOAT:
                    glUniform1f(p.location, v.x);
                    break;
                case GL_FLOAT_VEC2:
                    glUniform2f(p.location, v.x, v.y);
                    break;
                case GL_FLOAT_VEC3:
                    glUniform3f(p.location, v.x, v.y, v.z);
                    break;
                default:
                    glUniform4f(p.location, v.x, v.y, v.z, v.w);
                    break;
            }
        }
        glBindVertexArray(gpu->vao);
        uint32_t first = 0, count = static_cast<uint32_t>(item.mesh->triangles().size());
        if (!subs.empty()) {
            first = std::min<uint32_t>(subs[s].firstIndex, count);
            count = std::min<uint32_t>(subs[s].indexCount, count - first);
        }
        if (count) FrameStats::CountDraw(count / 3);
        if (count)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    }
}

bool SpriteItem(SpriteRenderer& sr, DrawItem& item) {
    Sprite* sp = sr.sprite.Get();
    if (!sp) return false;
    const Rect rc = sp->textureRect();
    const float w = rc.width / sp->pixelsPerUnit, h = rc.height / sp->pixelsPerUnit;
    // Place the unit quad: scale to size, move the pivot to the origin, mirror for flips.
    Mat4 local = Mat4::Scale({sr.flipX ? -1.0f : 1.0f, sr.flipY ? -1.0f : 1.0f, 1.0f}) *
                 Mat4::Translate({-sp->pivot.x * w, -sp->pivot.y * h, 0.0f}) * Mat4::Scale({w, h, 1.0f});
    item.model = sr.transform()->localToWorldMatrix() * local;
    item.mesh = SpriteQuad();
    item.twoSided = true;
    const Vec4 uv = sp->uvRect();
    item.extra.SetTexture(Shader::PropertyToID("_MainTex"), sp->texture.Get());
    item.extra.SetVector(Shader::PropertyToID("_MainTex_ST"), {uv.z - uv.x, uv.w - uv.y, uv.x, uv.y});
    item.extra.SetVector(Shader::PropertyToID("_Color"), {sr.color.r, sr.color.g, sr.color.b, sr.color.a});
    return true;
}

}  // namespace

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}
RenderSystem::~RenderSystem() = default;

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
    ScreenCapture::CollectReadBacks();
    RenderFrame();
    GpuDevice::PresentFrame();
    if (++frames_ % 120 == 0) GpuDevice::Sweep();
}

void RenderSystem::OnShutdown() {
    ScreenCapture::WaitForPendingWrites();
}

void RenderSystem::RenderFrame() {
    if (!GlContext::IsCurrent()) return;
    FrameStats::BeginFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, GpuDevice::FrameFramebuffer());
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : Camera::allCameras()) RenderCamera(*cam);
    glBindFramebuffer(GL_FRAMEBUFFER, GpuDevice::FrameFramebuffer());
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Copy: an overlay may unregister itself.
    auto overlays = overlays_;
    for (auto& o : overlays) o.overlay(Screen::width(), Screen::height());
    glBindVertexArray(0);
    glUseProgram(0);
    FrameStats::EndFrame();
}

void RenderSystem::RenderCamera(Camera& cam) {
    if (!GlContext::IsCurrent()) return;
    RenderTexture* rt = cam.targetTexture.Get();
    int tw = Screen::width(), th = Screen::height();
    if (rt) {
        if (!rt->BindForDrawing(std::max(rt->antiAliasing, QualitySettings::antiAliasing()))) return;
        tw = rt->width();
        th = rt->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, GpuDevice::FrameFramebuffer());
    }
    const int vx = static_cast<int>(cam.rect.x * static_cast<float>(tw)),
              vy = static_cast<int>(cam.rect.y * static_cast<float>(th));
    const int vw = cam.pixelWidth(), vh = cam.pixelHeight();
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    FrameShared f;
    f.view = cam.viewMatrix();
    f.proj = cam.projectionMatrix();
    f.vp = f.proj * f.view;
    f.cameraPos = cam.transform()->position();
    f.width = static_cast<float>(vw);
    f.height = static_cast<float>(vh);
    f.stamp = GpuDevice::NextPassStamp();
    f.lightDir = Vec3{0, 0, -1};
    f.lightColor = Vec3::Zero;
    f.ambient = Vec3::One;

    // The first light, then the renderers that the mask lets through, both from their registries.
    const std::vector<Component*>& lights = runtime_.Registry(Light::StaticType()).Items();
    if (!lights.empty()) {
        const auto* light = static_cast<const Light*>(lights.front());
        f.lightDir = light->transform()->forward() * -1.0f;
        const Rgba lc = light->color * light->intensity;
        f.lightColor = {lc.r, lc.g, lc.b};
        const Rgba a = RenderSettings::ambientLight();
        f.ambient = {a.r, a.g, a.b};
    }
    std::vector<DrawItem> opaque, transparent, sorted2D;
    const Vec3 camFwd = cam.transform()->forward();
    for (Component* comp : runtime_.Registry(Renderer::StaticType()).Items()) {
        GameObject* go = comp->gameObject();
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
        auto passes = passes_;
        for (auto& p : passes) {
            p.pass(ctx);
            // Restore what a pass may have changed.
            glEnable(GL_DEPTH_TEST);
            glFrontFace(GL_CW);
            glViewport(vx, vy, vw, vh);
        }
        // Programs may have been switched behind our back.
        f.stamp = GpuDevice::NextPassStamp();
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (const auto& item : transparent) DrawItemNow(item, f, true);
    std::stable_sort(sorted2D.begin(), sorted2D.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingLayerID != b.renderer->sortingLayerID)
            return a.renderer->sortingLayerID < b.renderer->sortingLayerID;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    for (const auto& item : sorted2D) DrawItemNow(item, f, true);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (rt) rt->ResolveAfterDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, GpuDevice::FrameFramebuffer());
}

}  // namespace Engine
