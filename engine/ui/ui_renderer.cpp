// The UI's drawing: every quad in one streamed buffer, drawn in batches of the same texture, mask and
// clip with the "UI" shader, alpha blended over the finished frame.
#include <algorithm>
#include <vector>

#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_renderer.h"

namespace Engine {
namespace {

GpuMeshBuffers& Buffers() {
    static GpuMeshBuffers buffers;
    static const bool kHooked = [] {
        GlContext::OnBeforeClose([] { ReleaseUIRenderer(); });
        return true;
    }();
    (void)kHooked;
    return buffers;
}

bool SameBatch(const UIQuad& a, const UIQuad& b) {
    return a.texture == b.texture && a.alphaTexture == b.alphaTexture &&
           (a.clip == b.clip || (a.clip.width < 0 && b.clip.width < 0));
}

// Alpha blending leaves the frame as it was under a quad whose vertex alpha is 0 (the shader multiplies
// every output alpha by it): such a quad is not drawn, nor is its texture uploaded for it.
bool Visible(const UIQuad& q) {
    return q.color.ToRgba8().a != 0;
}

void AppendQuad(const UIQuad& q, std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices) {
    const Vec2 uv[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}};
    const Rgba8 c = q.color.ToRgba8();
    const auto first = static_cast<uint32_t>(vertices.size());
    for (int k = 0; k < 4; ++k)
        vertices.push_back(
            {{q.corners[k].x, q.corners[k].y, 0.0f}, {0, 0, -1}, {uv[k].x, uv[k].y}, {c.r, c.g, c.b, c.a}});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
}

}  // namespace

void DrawUIQuads(const std::vector<UIQuad>& quads, int width, int height) {
    if (width <= 0 || height <= 0 || !GlContext::IsCurrent()) return;
    // A screen faded out (a loader fading in starts at alpha 0) asks for no shader and no texture.
    if (std::none_of(quads.begin(), quads.end(), Visible)) return;
    Shader* shader = Shader::Find("UI");
    ShaderProgram* program = shader ? shader->program() : nullptr;
    if (!program) return;

    // Batches of visible quads that share a texture, mask and clip; a texture not on the GPU yet is skipped.
    struct Batch {
        const UIQuad* first;
        uint32_t texture;
        uint32_t firstIndex, indexCount;
    };
    std::vector<Batch> batches;
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(quads.size() * 4);
    indices.reserve(quads.size() * 6);
    for (size_t i = 0; i < quads.size();) {
        if (!Visible(quads[i])) {
            ++i;
            continue;
        }
        const UIQuad& first = quads[i];
        const uint32_t tex = first.texture ? first.texture->NativeHandle() : GpuDevice::WhiteTexture();
        size_t j = i;
        const auto firstIndex = static_cast<uint32_t>(indices.size());
        for (; j < quads.size() && SameBatch(quads[j], first); ++j)
            if (tex && Visible(quads[j])) AppendQuad(quads[j], vertices, indices);
        if (tex)
            batches.push_back({&first, tex, firstIndex, static_cast<uint32_t>(indices.size()) - firstIndex});
        i = j;
    }
    if (batches.empty()) return;
    GpuMeshBuffers& buffers = Buffers();
    GpuDevice::UploadMesh(buffers, vertices, indices, true);

    GpuState state = ShaderProgram::StateFor(*shader, false);
    state.depthTest = false;  // over the finished frame
    GpuDevice::SetState(state);
    GpuDevice::SetViewport(0, 0, width, height);
    program->Use();
    program->frameStamp = 0;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    ShaderProgram::SetVector(program->screenParams, Vec4{w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h});
    const int mainTex = Shader::PropertyToID("_MainTex"),
              alphaTexture = Shader::PropertyToID("_AlphaTexture");
    PropertySet values;
    for (const Batch& b : batches) {
        const Rect& clip = b.first->clip;
        if (clip.width >= 0)
            GpuDevice::SetScissor(static_cast<int>(clip.x), static_cast<int>(clip.y),
                                  static_cast<int>(clip.width + 0.5f), static_cast<int>(clip.height + 0.5f));
        else
            GpuDevice::SetScissor(0, 0, -1, -1);
        values.SetTexture(mainTex, b.first->texture);
        values.SetFloat(alphaTexture, b.first->alphaTexture ? 1.0f : 0.0f);
        program->ApplyProperties({&values});
        GpuDevice::DrawTriangles(buffers, b.firstIndex, b.indexCount);
    }
    GpuDevice::SetScissor(0, 0, -1, -1);
    GpuDevice::Unbind();
}

void ReleaseUIRenderer() {
    GpuDevice::FreeMesh(Buffers());
}

}  // namespace Engine
