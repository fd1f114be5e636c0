// The particle pass: camera-facing quads of every drawn particle system, inside each camera's 3D pass.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_simulation.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/shader_program.h"

namespace Engine {

struct ParticleDrawAccess {
    static void SetDrawn(ParticleSystemRenderer& r, int n) { r.quadsDrawn_ = n; }
};

namespace {

// Streamed quads of the current context; buffers of an older context are void and simply forgotten.
GpuMeshBuffers& Buffers() {
    static GpuMeshBuffers buffers;
    static const bool kHooked = [] {
        GlContext::OnBeforeClose([] { GpuDevice::FreeMesh(buffers); });
        return true;
    }();
    (void)kHooked;
    return buffers;
}

// Far particles first: they blend under the near ones.
void BuildQuads(const RenderContext& ctx, ParticleSystem& ps, std::vector<GpuVertex>& vertices,
                std::vector<uint32_t>& indices) {
    const auto& particles = ps.particles();
    const Vec4 r4 = ctx.view.GetRow(0), u4 = ctx.view.GetRow(1), f4 = ctx.view.GetRow(2);
    const Vec3 right{r4.x, r4.y, r4.z}, up{u4.x, u4.y, u4.z}, forward{f4.x, f4.y, f4.z};
    struct Item {
        Vec3 position;
        float depth;
        const Particle* p;
    };
    std::vector<Item> items;
    items.reserve(particles.size());
    for (const Particle& p : particles) {
        const Vec3 w = ps.WorldPosition(p);
        items.push_back({w, Vec3::Dot(w, forward), &p});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    vertices.clear();
    indices.clear();
    vertices.reserve(items.size() * 4);
    indices.reserve(items.size() * 6);
    for (const Item& it : items) {
        const float h = ParticleSystem::CurrentSize(*it.p) * 0.5f;
        const Rgba8 c = ParticleSystem::CurrentColor(*it.p).ToRgba8();
        const Vec3 corners[4] = {it.position - right * h - up * h, it.position + right * h - up * h,
                                 it.position + right * h + up * h, it.position - right * h + up * h};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const auto first = static_cast<uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k)
            vertices.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                {-forward.x, -forward.y, -forward.z},
                                {uvs[k][0], uvs[k][1]},
                                {c.r, c.g, c.b, c.a}});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
    }
}

void DrawParticles(const RenderContext& ctx) {
    ParticleSimulation* sim = ParticleSimulation::Current();
    if (!sim || !GlContext::IsCurrent()) return;
    std::vector<std::pair<ParticleSystem*, ParticleSystemRenderer*>> drawn;
    for (ParticleSystem* ps : sim->Systems()) {
        auto* r = ps->GetComponent<ParticleSystemRenderer>();
        if (!r || !r->isActiveAndEnabled()) continue;
        if (ctx.camera && !(ctx.camera->cullingMask & (1u << (ps->gameObject()->layer() & 31)))) continue;
        drawn.emplace_back(ps, r);
    }
    if (drawn.empty()) return;
    Shader* shader = Shader::Find("Particle");
    ShaderProgram* program = shader ? shader->program() : nullptr;
    if (!program) return;
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
        return a.second->sortingOrder < b.second->sortingOrder;
    });

    // As the shader asks (alpha blended, depth tested but not written), both faces.
    GpuDevice::SetState(ShaderProgram::StateFor(*shader, false));
    program->Use();
    // Programs are shared with mesh renderers: their camera uniforms are set again afterwards.
    program->frameStamp = 0;
    ShaderProgram::SetMatrix(program->matrixVP, ctx.projection * ctx.view);
    ShaderProgram::SetMatrix(program->objectToWorld, Mat4::Identity);
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    for (auto& [ps, r] : drawn) {
        ParticleDrawAccess::SetDrawn(*r, 0);
        if (ps->particles().empty()) continue;
        BuildQuads(ctx, *ps, vertices, indices);
        const Material* m = r->material.Get();
        program->ApplyProperties({m ? &m->values() : nullptr});
        GpuMeshBuffers& buffers = Buffers();
        GpuDevice::UploadMesh(buffers, vertices, indices, true);
        GpuDevice::DrawTriangles(buffers, 0, static_cast<uint32_t>(indices.size()));
        ParticleDrawAccess::SetDrawn(*r, static_cast<int>(vertices.size() / 4));
    }
    GpuDevice::Unbind();
}

// Hooks the pass into the runtime's render system once both exist.
class ParticlePassInstaller : public EngineSystem {
public:
    explicit ParticlePassInstaller(Runtime& runtime) : runtime_(runtime) {}
    void OnFrameBegin() override {
        if (passId_ != 0) return;
        if (auto* rs = runtime_.GetSystem<RenderSystem>()) passId_ = rs->RegisterPass(100, DrawParticles);
    }
    void OnShutdown() override {
        if (auto* rs = runtime_.GetSystem<RenderSystem>(); rs && passId_ != 0) rs->Unregister(passId_);
        passId_ = 0;
    }

private:
    Runtime& runtime_;
    int passId_ = 0;
};

[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterSystemFactory(320,
                                   [](Runtime& rt) { return std::make_unique<ParticlePassInstaller>(rt); });
    return true;
}();

}  // namespace
}  // namespace Engine
