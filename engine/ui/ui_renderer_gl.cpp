// GL backend of the UI: batched textured quads, scissor clipping, premultiplied-free alpha blending.
#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_renderer.h"
#include "engine/window/gl_context.h"
#include "engine/window/gl_device.h"
#ifdef __EMSCRIPTEN__
#include "engine/window/glsl_web.h"
#endif

namespace Engine {
namespace {

// Positions come in as pixels with the origin at the bottom left, and dividing by uScreen maps
// them to clip space. On an 800x600 screen, (400, 0) becomes (0, -1), the middle of the bottom
// edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaMask set, the texture gives coverage alone and the colour is the vertex's: vertex
// alpha 0.5 over texel alpha 0.5 gives 0.25. Otherwise texel and vertex colour are multiplied
// channel by channel.
const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaMask;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = uAlphaMask != 0 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

// Eight tightly packed floats, 32 bytes. Init() describes this layout to GL with byte offsets 0, 8
// and 16, so a change of order or type must be made there too.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// The GL names are valid just for the context whose generation is stored beside them; Init() and
// ReleaseUIRenderer() compare it before trusting a name.
struct GlState {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint screenLoc = -1, texLoc = -1, maskLoc = -1;
    bool failed = false;
    uint64_t generation = 0;
};

GlState& G() {
    static GlState g;
    return g;
}

GLuint Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // Declared at function scope because src points into it until glShaderSource has copied the
    // text.
    const std::string es = GlslForWeb(src);
    src = es.c_str();
#endif
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader failed to compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds the program, vertex array and buffer on first use and returns at once on later calls in
// the same context. A false result means there is nothing to draw with, and DrawUIQuads gives up
// before touching GL state.
bool Init() {
    GlState& g = G();
    if (g.generation != GlContext::Generation()) g = GlState{};  // names of an older context are void
    if (g.program) return true;
    if (g.failed) return false;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) {
        g.failed = true;
        return false;
    }
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    // GL keeps an attached shader alive until its program is deleted, so the names can be dropped
    // here whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("UI shader failed to link");
        glDeleteProgram(g.program);
        g.program = 0;
        g.failed = true;
        return false;
    }
    g.generation = GlContext::Generation();
    // The static initialiser runs once per process, so rebuilding for a new context does not
    // register the callback again.
    static const bool kHooked = [] {
        GlContext::OnBeforeClose([] { ReleaseUIRenderer(); });
        return true;
    }();
    (void)kHooked;
    g.screenLoc = glGetUniformLocation(g.program, "uScreen");
    g.texLoc = glGetUniformLocation(g.program, "uTex");
    g.maskLoc = glGetUniformLocation(g.program, "uAlphaMask");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    // glVertexAttribPointer stores the currently bound array buffer in the vertex array, so both
    // must be bound before these calls.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// A negative width means no clipping, so two such rectangles match even when their other fields
// differ.
bool SameClip(const Rect& a, const Rect& b) {
    return a == b || (a.width < 0 && b.width < 0);
}

}  // namespace

// Walks the quads in order, gathers each run of neighbours with equal texture, mask and clip, and
// draws it with one call. Order is kept because later quads blend over earlier ones: textures A,
// A, B, A take three draws, not two.
void DrawUIQuads(const std::vector<UIQuad>& quads, int width, int height) {
    if (quads.empty() || width <= 0 || height <= 0 || !Init()) return;
    GlState& g = G();
    // These flags are read before anything is changed, so the end of the function can put them
    // back.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1. Using the colour factors for it would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    glUseProgram(g.program);
    glUniform2f(g.screenLoc, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(g.texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.vao);
    // The array buffer binding is not part of the vertex array's state, and glBufferData below
    // needs it.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);

    std::vector<Vertex> batch;
    size_t i = 0;
    while (i < quads.size()) {
        const UIQuad& first = quads[i];
        // A quad without a texture samples the white texel, so the shader's product leaves its
        // vertex colour unchanged.
        GLuint tex = first.texture ? first.texture->NativeHandle() : GpuDevice::WhiteTexture();
        if (first.texture && tex == 0) {  // not on the GPU (no pixels yet): skip
            ++i;
            continue;
        }
        batch.clear();
        size_t j = i;
        for (; j < quads.size(); ++j) {
            const UIQuad& q = quads[j];
            if (q.texture != first.texture || q.alphaTexture != first.alphaTexture ||
                !SameClip(q.clip, first.clip))
                break;
            // Texture corners are listed in the same order as q.corners. The six indices make two
            // triangles sharing the 0-2 diagonal, so three quads yield 18 vertices.
            const Vec2 uv[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}};
            for (int k : {0, 1, 2, 0, 2, 3})
                batch.push_back({q.corners[k].x, q.corners[k].y, uv[k].x, uv[k].y, q.color.r, q.color.g,
                                 q.color.b, q.color.a});
        }
        // The origin is truncated and the size rounded: x 10.9 becomes 10, width 99.6 becomes 100.
        // A width of 0 still counts as a clip and lets no pixel through.
        if (first.clip.width >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(first.clip.x), static_cast<GLint>(first.clip.y),
                      static_cast<GLsizei>(first.clip.width + 0.5f),
                      static_cast<GLsizei>(first.clip.height + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(g.maskLoc, first.alphaTexture ? 1 : 0);
        // Replacing the whole store for each batch lets the driver hand out fresh memory rather
        // than wait for the previous draw to finish reading.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        i = j;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth and culling were turned off above and blending on, so one direction is enough for
    // each. Scissoring depends on the last batch and may need either.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

// Names are deleted when they belong to the current context; otherwise they are just forgotten,
// since the same numbers could denote other objects there. The cleared state makes the next Init()
// start afresh.
void ReleaseUIRenderer() {
    GlState& g = G();
    if (g.program && g.generation == GlContext::Generation() && GlContext::IsCurrent()) {
        glDeleteProgram(g.program);
        glDeleteBuffers(1, &g.vbo);
        glDeleteVertexArrays(1, &g.vao);
    }
    g = GlState{};
}

}  // namespace Engine
