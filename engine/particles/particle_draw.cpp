// The particle pass: camera-facing quads of every drawn particle system, inside each camera's 3D pass.
#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_simulation.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/window/gl_context.h"
#include "engine/window/gl_device.h"
#ifdef __EMSCRIPTEN__
#include "engine/window/glsl_web.h"
#endif

namespace Engine {

// Has to stay outside the unnamed namespace below: the renderer's friend declaration names
// Engine::ParticleDrawAccess, and a struct of that name in there would be another type without
// access to quadsDrawn_.
struct ParticleDrawAccess {
    static void SetDrawn(ParticleSystemRenderer& r, int n) { r.quadsDrawn_ = n; }
};

namespace {

// Positions arrive in world space, already turned towards the camera by DrawSystem, so one
// view-projection matrix serves all systems of a pass.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor * uTint; }
)";

struct Vertex {
    // Nine packed floats. The attribute offsets in EnsureGpu (0, 3 and 5 floats) depend on this
    // order, so both must change together.
    float x, y, z, u, v, r, g, b, a;
};

// GL objects of the current context; names from an older context are void and simply forgotten.
struct Gpu {
    // The context generation these names were made in. EnsureGpu rebuilds everything when it
    // differs from the current one.
    uint64_t generation = 0;
    // Remembers a failed build, so the shaders are not compiled and the error not logged again
    // every frame in the same context.
    bool failed = false;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint viewProj = -1, tex = -1, tint = -1;
    // Number of quads the index buffer covers, not its number of indices.
    size_t quadCapacity = 0;
} g_gpu;

// Returns 0 and fills `error` with the driver's log on failure; otherwise the caller owns the
// shader and deletes it.
GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    // The converted text must outlive glShaderSource, which copies it; `source` points into this
    // string from here on.
    const std::string es = GlslForWeb(source);
    source = es.c_str();
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        error = text;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void Release() {
    // Without the context that made them, these names cannot be deleted, and in a newer context
    // the same numbers may belong to other objects. So they are only forgotten.
    if (g_gpu.generation != GlContext::Generation() || !GlContext::IsCurrent()) {
        g_gpu = Gpu{};
        return;
    }
    if (g_gpu.program) glDeleteProgram(g_gpu.program);
    if (g_gpu.vao) glDeleteVertexArrays(1, &g_gpu.vao);
    if (g_gpu.vbo) glDeleteBuffers(1, &g_gpu.vbo);
    if (g_gpu.ibo) glDeleteBuffers(1, &g_gpu.ibo);
    g_gpu = Gpu{};
}

bool EnsureGpu() {
    // Both outcomes are kept per context: a built program returns true at once, a failed build
    // returns false at once.
    if (g_gpu.generation == GlContext::Generation() && (g_gpu.program || g_gpu.failed)) return !g_gpu.failed;
    g_gpu = Gpu{};
    g_gpu.generation = GlContext::Generation();
    // The hook is installed once per process, however many contexts follow, since Release checks
    // the generation itself.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        GlContext::OnBeforeClose([] { Release(); });
    }
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, kVertex, error);
    // The fragment stage is skipped when the vertex stage failed, so `error` keeps the first
    // message.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("Particle shader failed to compile: " + error);
        g_gpu.failed = true;
        return false;
    }
    g_gpu.program = glCreateProgram();
    glAttachShader(g_gpu.program, vs);
    glAttachShader(g_gpu.program, fs);
    glLinkProgram(g_gpu.program);
    // Attached shaders are only marked for deletion here and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g_gpu.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("Particle shader failed to link");
        glDeleteProgram(g_gpu.program);
        g_gpu.program = 0;
        g_gpu.failed = true;
        return false;
    }
    g_gpu.viewProj = glGetUniformLocation(g_gpu.program, "uViewProj");
    g_gpu.tex = glGetUniformLocation(g_gpu.program, "uTex");
    g_gpu.tint = glGetUniformLocation(g_gpu.program, "uTint");

    glGenVertexArrays(1, &g_gpu.vao);
    glGenBuffers(1, &g_gpu.vbo);
    glGenBuffers(1, &g_gpu.ibo);
    // The vertex array records the index buffer binding and, through each glVertexAttribPointer
    // call, the vertex buffer. DrawSystem therefore only has to bind the vertex array to get the
    // whole layout back.
    glBindVertexArray(g_gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gpu.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Grows the index buffer to `quads` quads (two triangles each).
void EnsureIndices(size_t quads) {
    // The index pattern is the same for every system, so a buffer made for more quads also serves
    // fewer and never shrinks.
    if (quads <= g_gpu.quadCapacity) return;
    // Starts at 256 or the present size and doubles: 300 quads give 512.
    size_t capacity = std::max<size_t>(256, g_gpu.quadCapacity);
    while (capacity < quads) capacity *= 2;
    std::vector<GLuint> indices;
    indices.reserve(capacity * 6);
    // Quad 1, for instance, gets 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal between
    // its first and third corner.
    for (GLuint q = 0; q < capacity; ++q)
        for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    // This binding is stored in the bound vertex array, so the caller must have bound g_gpu.vao
    // first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    g_gpu.quadCapacity = capacity;
}

void DrawSystem(const RenderContext& ctx, ParticleSystem& ps, ParticleSystemRenderer& renderer) {
    const auto& particles = ps.particles();
    // Reset before the early return, so an empty system reports 0 and not the count of an earlier
    // pass.
    ParticleDrawAccess::SetDrawn(renderer, 0);
    if (particles.empty()) return;
    // The first three rows of the view matrix hold the camera's axes in world space, so the quads
    // can be built without inverting it.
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
        // The depth leaves out the camera's own position. That offset is the same for all
        // particles and does not change their order.
        items.push_back({w, Vec3::Dot(w, forward), &p});
    }
    // Blending needs the far quads first. The order holds within one system only; between systems
    // sortingOrder decides.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    std::vector<Vertex> vertices;
    vertices.reserve(items.size() * 4);
    for (const Item& it : items) {
        // Corners lie half a size from the centre along each axis: size 2 spans -1 to +1.
        const float h = ParticleSystem::CurrentSize(*it.p) * 0.5f;
        const Rgba c = ParticleSystem::CurrentColor(*it.p);
        const Vec3 corners[4] = {it.position - right * h - up * h, it.position + right * h - up * h,
                                 it.position + right * h + up * h, it.position - right * h + up * h};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k)
            vertices.push_back(
                {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a});
    }

    Rgba tint = Rgba::White;
    // White leaves the product in the fragment shader unchanged, so a missing material, texture or
    // texture handle still draws plain coloured quads.
    GLuint texture = GpuDevice::WhiteTexture();
    if (Material* m = renderer.material.Get()) {
        if (m->HasProperty("_Color")) tint = m->color();
        if (Texture* t = m->mainTexture())
            if (uint32_t name = t->NativeHandle()) texture = name;
    }

    glBindVertexArray(g_gpu.vao);
    EnsureIndices(items.size());
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
    // Gives the buffer new contents for each system, so the systems of a pass can share one vertex
    // buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(g_gpu.tint, tint.r, tint.g, tint.b, tint.a);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(items.size() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ParticleDrawAccess::SetDrawn(renderer, static_cast<int>(items.size()));
}

void DrawParticles(const RenderContext& ctx) {
    ParticleSimulation* sim = ParticleSimulation::Current();
    // With no simulation or no current context there is nothing to draw, and no GL call may be
    // made.
    if (!sim || !GlContext::IsCurrent()) return;
    std::vector<std::pair<ParticleSystem*, ParticleSystemRenderer*>> drawn;
    for (ParticleSystem* ps : sim->Systems()) {
        auto* r = ps->GetComponent<ParticleSystemRenderer>();
        if (!r || !r->isActiveAndEnabled()) continue;
        // Layer 3 tests bit 8 of the mask. The `& 31` keeps the shift within the 32 bits; a
        // context without a camera draws every layer.
        if (ctx.camera && !(ctx.camera->cullingMask & (1u << (ps->gameObject()->layer() & 31)))) continue;
        drawn.emplace_back(ps, r);
    }
    // GPU objects are made only when something is to be drawn, so a scene without visible
    // particles compiles no shader.
    if (drawn.empty() || !EnsureGpu()) return;
    // Stable, so renderers with equal sortingOrder keep the order in which their systems were
    // enabled.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
        return a.second->sortingOrder < b.second->sortingOrder;
    });

    // The depth mask, blend switch and cull switch are read first so that they can be put back
    // after the pass.
    GLint depthMask = GL_TRUE;
    glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
    const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // With depth writes off, quads do not cut holes into the quads blended after them.
    glDepthMask(GL_FALSE);
    glUseProgram(g_gpu.program);
    const Mat4 viewProj = ctx.projection * ctx.view;
    // Uniforms go to the program in use, so this must follow glUseProgram.
    glUniformMatrix4fv(g_gpu.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform1i(g_gpu.tex, 0);
    for (auto& [ps, r] : drawn) DrawSystem(ctx, *ps, *r);
    glUseProgram(0);
    glDepthMask(static_cast<GLboolean>(depthMask));
    if (!blend) glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
}

// Hooks the pass into the runtime's render system once both exist.
class ParticlePassInstaller : public EngineSystem {
public:
    explicit ParticlePassInstaller(Runtime& runtime) : runtime_(runtime) {}
    void OnFrameBegin() override {
        // An id of 0 means not registered yet. The attempt repeats each frame until the render
        // system exists, then stops.
        if (passId_ != 0) return;
        if (auto* rs = runtime_.GetSystem<RenderSystem>()) passId_ = rs->RegisterPass(100, DrawParticles);
    }
    void OnShutdown() override {
        // The render system is looked up again and may be absent by now; clearing the id lets a
        // later OnFrameBegin register anew.
        if (auto* rs = runtime_.GetSystem<RenderSystem>(); rs && passId_ != 0) rs->Unregister(passId_);
        passId_ = 0;
    }

private:
    Runtime& runtime_;
    int passId_ = 0;
};

// The variable exists for its initializer, which registers the factory during static
// initialization.
[[maybe_unused]] const bool registered = [] {
    Runtime::RegisterSystemFactory(320,
                                   [](Runtime& rt) { return std::make_unique<ParticlePassInstaller>(rt); });
    return true;
}();

}  // namespace
}  // namespace Engine
