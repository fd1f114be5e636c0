// GpuDevice: the engine's one door to the GPU. Render, particles and the UI say what to draw through these
// plain types and calls; only engine/gpu speaks OpenGL. Every function needs the display's context to be
// current (GlContext::IsCurrent()); handles of an older context are void and are dropped, never deleted.
//
// Shader sources are one text for both stages, split by the VERTEX and FRAGMENT macros. The backend
// prepends the version line (and default precisions for GLSL ES), so the same asset compiles as
// `#version 330 core` on the desktop and as `#version 300 es` in a browser:
//
//   std::string error;
//   std::unique_ptr<GpuProgram> p = GpuDevice::BuildProgram(source, error);  // null and `error` on failure
//
// Vertex inputs: location 0 in_Position (vec3), 1 in_Normal (vec3), 2 in_UV (vec2), 3 in_Color (vec4).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

enum class GpuUniformType { Float, Vec2, Vec3, Vec4, Mat3, Mat4, Texture, Other };
enum class GpuStage { Vertex, Fragment };
enum class GlslDialect { Desktop330, Es300 };

// A linked program and its active uniforms.
class GpuProgram {
public:
    ~GpuProgram();
    struct Uniform {
        std::string name;
        int location = -1;
        GpuUniformType type = GpuUniformType::Other;
        int size = 1;  // array length
    };
    const std::vector<Uniform>& uniforms() const { return uniforms_; }

private:
    friend class GpuDevice;
    uint32_t name_ = 0;
    uint64_t generation_ = 0;
    std::vector<Uniform> uniforms_;
};

struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Vertex and index buffers of one mesh.
struct GpuMeshBuffers {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t generation = 0;
};

enum class GpuFilter { Nearest, Linear, Trilinear };
enum class GpuWrap { Repeat, Clamp, Mirror };

// A colour texture with an optional depth buffer, and its multisampled twin once asked for.
struct GpuTarget {
    uint32_t framebuffer = 0, color = 0, depth = 0;
    uint32_t msFramebuffer = 0, msColor = 0, msDepth = 0;
    int msSamples = 0;
    int width = 0, height = 0;
};

enum class GpuBlend { Off, Alpha, Additive };
struct GpuState {
    GpuBlend blend = GpuBlend::Off;
    bool depthTest = true;
    bool depthWrite = true;
    bool cull = false;  // back faces (clockwise fronts)
};

// A point in the command stream; signalled once the GPU has done everything before it.
using GpuFence = void*;
enum class GpuFenceWait { Signalled, TimedOut, Failed };

class GpuDevice {
public:
    // ---- programs ----
    // The text handed to the compiler for one stage: version line, precisions, stage macro, source.
    static std::string StageSource(const std::string& source, GpuStage stage, GlslDialect dialect);
    // The one place programs are built, from a shader asset's text. Null (and `error` set) on failure.
    static std::unique_ptr<GpuProgram> BuildProgram(const std::string& source, std::string& error);
    static void UseProgram(const GpuProgram* program);
    // `values` holds 1-4 floats, 9 (Mat3) or 16 (Mat4, column-major); textures take their unit.
    static void SetUniform(int location, GpuUniformType type, const float* values);
    static void SetTextureUnit(int location, int unit);

    // ---- meshes ----
    // (Re)fills the buffers; `streaming` for data rewritten every frame.
    static void UploadMesh(GpuMeshBuffers& mesh, std::span<const GpuVertex> vertices,
                           std::span<const uint32_t> indices, bool streaming);
    static void FreeMesh(GpuMeshBuffers& mesh);
    // Draws `count` indices from `first` as triangles.
    static void DrawTriangles(const GpuMeshBuffers& mesh, uint32_t first, uint32_t count);

    // ---- textures and targets ----
    static uint32_t CreateTexture();
    // RGBA8 pixels, bottom row first (null: contents undefined).
    static void UploadTexture(uint32_t texture, int width, int height, const void* rgba, GpuFilter filter,
                              GpuWrap wrap);
    static void DeleteTexture(uint32_t texture);
    static void BindTexture(int unit, uint32_t texture);  // 0: the white texture
    static uint32_t WhiteTexture();
    // Builds the colour texture (filtered by `filter`) and, with `withDepth`, a depth buffer. False when
    // the target is incomplete (and nothing is left allocated).
    static bool CreateTarget(GpuTarget& target, int width, int height, bool withDepth, GpuFilter filter);
    static void DeleteTarget(GpuTarget& target);
    // Binds the target for drawing with `samples` (2..8 draw into the multisampled twin, resolved by
    // ResolveTarget). False when multisampling is unavailable (the plain target is bound then).
    static bool BindTargetForDrawing(GpuTarget& target, int samples);
    static void ResolveTarget(const GpuTarget& target);
    // The frame target (colour texture + depth), (re)built at the screen's size.
    static uint32_t FrameFramebuffer();
    static void BindFramebuffer(uint32_t framebuffer);
    static void CopyFramebuffer(uint32_t from, uint32_t to, int width, int height);
    // Reads a rectangle of `framebuffer` as RGBA8, bottom row first, rows `rowLength` pixels apart.
    static void ReadPixels(uint32_t framebuffer, int x, int y, int width, int height, int rowLength,
                           void* dest);

    // ---- drawing state ----
    static void SetViewport(int x, int y, int width, int height);
    // A negative width switches scissoring off.
    static void SetScissor(int x, int y, int width, int height);
    static void Clear(bool color, float r, float g, float b, float a, bool depth);
    static void SetState(const GpuState& state);
    // Back to no program and no buffers bound (after a pass).
    static void Unbind();

    // ---- fences ----
    // Fences what was submitted so far and flushes it towards the GPU.
    static GpuFence InsertFence();
    static GpuFenceWait WaitFence(GpuFence fence, uint64_t timeoutNs);
    static void DeleteFence(GpuFence fence);

    // ---- frames ----
    // Blits the frame target to the window, swaps and paces (at most one frame queued).
    static void PresentFrame();
    // Releases every GL object of the device (before the context goes).
    static void ReleaseAll();
};

}  // namespace Engine
