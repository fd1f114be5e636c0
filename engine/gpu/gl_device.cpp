// The OpenGL 3.3 core implementation of GpuDevice (through libepoxy).
#include <epoxy/gl.h>

#include <cstddef>
#include <optional>

#include "engine/core/log.h"
#include "engine/gpu/display.h"
#include "engine/gpu/frame_pacer.h"
#include "engine/gpu/frame_stats.h"
#include "engine/gpu/gl_context.h"
#include "engine/gpu/gpu_device.h"
#include "engine/gpu/mip_chain.h"
#include "engine/gpu/screen.h"

namespace Engine {

namespace {

// The GL objects the backend keeps for itself, apart from those its callers hold. A zero name
// means not created yet. frameW and frameH are the size the frame storage was last allocated at,
// which FrameFramebuffer compares with the screen.
struct Device {
    GLuint white = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    std::optional<FramePacer> pacer;
    bool hooked = false;
};
Device& D() {
    static Device d;
    // Runs once per process. ReleaseAll clears the GL names but neither this flag nor the pacer,
    // so a context opened later reuses both and the hook is not registered twice.
    if (!d.hooked) {
        d.hooked = true;
        GlContext::OnBeforeClose([] { GpuDevice::ReleaseAll(); });
        d.pacer.emplace(
            FramePacer::Fences{GpuDevice::InsertFence, GpuDevice::WaitFence, GpuDevice::DeleteFence});
    }
    return d;
}

// A GL name means something only in the context that made it. After a reopen the same number may
// belong to a different object, so a holder compares the generation it stored before it draws with
// or deletes a name.
bool Live(uint64_t generation) {
    return GlContext::IsCurrent() && generation == GlContext::Generation();
}

// Returns 0 on failure, with the stage and the driver's log in error and the shader object already
// deleted. On success error is left as it was, and the caller owns the shader.
GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A "#version" directive of the source's own (a mention in a comment is fine).
bool HasVersionLine(const std::string& source) {
    // Steps through every mention and accepts one only if nothing but spaces and tabs stands
    // before it on its line. In "// #version 330" the mention is at 3 but the first non-blank is
    // at 0, so the search goes on; in "  #version 330" both are 2, so it counts.
    for (size_t at = source.find("#version"); at != std::string::npos; at = source.find("#version", at + 1)) {
        size_t start = source.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        if (source.find_first_not_of(" \t", start) == at) return true;
    }
    return false;
}

// Types without a case, such as integers, booleans and other matrix sizes, become Other, which
// SetUniform ignores.
GpuUniformType TypeOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return GpuUniformType::Float;
        case GL_FLOAT_VEC2:
            return GpuUniformType::Vec2;
        case GL_FLOAT_VEC3:
            return GpuUniformType::Vec3;
        case GL_FLOAT_VEC4:
            return GpuUniformType::Vec4;
        case GL_FLOAT_MAT3:
            return GpuUniformType::Mat3;
        case GL_FLOAT_MAT4:
            return GpuUniformType::Mat4;
        case GL_SAMPLER_2D:
            return GpuUniformType::Texture;
        default:
            return GpuUniformType::Other;
    }
}

GLint Filter(GpuFilter f, bool min) {
    if (f == GpuFilter::Nearest) return GL_NEAREST;
    // The mipmap filters are legal for minification only, so a trilinear texture is magnified with
    // plain GL_LINEAR.
    return min && f == GpuFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
}
GLint Wrap(GpuWrap w) {
    return w == GpuWrap::Clamp ? GL_CLAMP_TO_EDGE : w == GpuWrap::Mirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

// Needs no check of which buffers exist, because GL skips zero names when deleting. Zeroing
// msSamples and msFramebuffer is what makes ResolveTarget do nothing and the next multisampled
// BindTargetForDrawing build afresh.
void DeleteMultisampled(GpuTarget& t) {
    if (t.msFramebuffer) glDeleteFramebuffers(1, &t.msFramebuffer);
    const GLuint rb[2] = {t.msColor, t.msDepth};
    if (t.msColor || t.msDepth) glDeleteRenderbuffers(2, rb);
    t.msFramebuffer = t.msColor = t.msDepth = 0;
    t.msSamples = 0;
}

}  // namespace

// ---- programs ----

GpuProgram::~GpuProgram() {
    if (name_ && Live(generation_)) glDeleteProgram(name_);
}

std::string GpuDevice::StageSource(const std::string& source, GpuStage stage, GlslDialect dialect) {
    std::string head = dialect == GlslDialect::Es300
                           ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                           : "#version 330 core\n";
    head += stage == GpuStage::Vertex ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n";
    return head + "#line 1\n" + source;
}

namespace {
// WebGL 2 speaks GLSL ES 3.00; the desktop, GLSL 3.30.
#ifdef __EMSCRIPTEN__
constexpr GlslDialect kDialect = GlslDialect::Es300;
#else
constexpr GlslDialect kDialect = GlslDialect::Desktop330;
#endif
}  // namespace

std::unique_ptr<GpuProgram> GpuDevice::BuildProgram(const std::string& source, std::string& error) {
    if (HasVersionLine(source)) {
        error = "the source has its own #version line; the backend writes it";
        return nullptr;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, StageSource(source, GpuStage::Vertex, kDialect), error);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, StageSource(source, GpuStage::Fragment, kDialect), error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Locations bound here take effect at the link, so these calls must come before glLinkProgram.
    // The numbers match the attribute slots UploadMesh sets up, which lets any program draw any
    // mesh. A name the shader does not use does no harm.
    glBindAttribLocation(prog, 0, "in_Position");
    glBindAttribLocation(prog, 1, "in_Normal");
    glBindAttribLocation(prog, 2, "in_UV");
    glBindAttribLocation(prog, 3, "in_Color");
    glLinkProgram(prog);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program. The failure path below therefore has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(prog);
        return nullptr;
    }
    auto p = std::make_unique<GpuProgram>();
    p->name_ = prog;
    // Stored so that UseProgram and the destructor can tell whether the name still belongs to the
    // current context.
    p->generation_ = GlContext::Generation();
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    // Only uniforms that survived the link are listed; one that the shader declares but never uses
    // is absent. An array appears once, under a name ending in "[0]", with its element count in
    // size. A member of a uniform block gets location -1, which the setters skip.
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        GpuProgram::Uniform u;
        u.name.assign(buf, static_cast<size_t>(len));
        u.location = glGetUniformLocation(prog, u.name.c_str());
        u.type = TypeOf(type);
        u.size = size;
        p->uniforms_.push_back(std::move(u));
    }
    return p;
}

void GpuDevice::UseProgram(const GpuProgram* program) {
    // A null program, or one from an earlier context, unbinds the current program instead of
    // binding a stale name.
    glUseProgram(program && Live(program->generation_) ? program->name_ : 0);
}

void GpuDevice::SetUniform(int location, GpuUniformType type, const float* v) {
    // GL reports -1 for a uniform that is not active, so callers can pass on a failed lookup
    // without checking it. The value goes to the program in use, so UseProgram must come first. v
    // must hold as many floats as the type needs, up to 16 for Mat4, with matrices in column
    // order. Samplers are set through SetTextureUnit, not here.
    if (location < 0) return;
    switch (type) {
        case GpuUniformType::Float:
            glUniform1f(location, v[0]);
            break;
        case GpuUniformType::Vec2:
            glUniform2f(location, v[0], v[1]);
            break;
        case GpuUniformType::Vec3:
            glUniform3f(location, v[0], v[1], v[2]);
            break;
        case GpuUniformType::Vec4:
            glUniform4f(location, v[0], v[1], v[2], v[3]);
            break;
        case GpuUniformType::Mat3:
            glUniformMatrix3fv(location, 1, GL_FALSE, v);
            break;
        case GpuUniformType::Mat4:
            glUniformMatrix4fv(location, 1, GL_FALSE, v);
            break;
        default:
            break;
    }
}

void GpuDevice::SetTextureUnit(int location, int unit) {
    if (location >= 0) glUniform1i(location, unit);
}

// ---- meshes ----

void GpuDevice::UploadMesh(GpuMeshBuffers& m, std::span<const GpuVertex> vertices,
                           std::span<const uint32_t> indices, bool streaming) {
    // Buffers from a closed context went with it, so their names are forgotten rather than deleted
    // and a new set is made below.
    if (m.vao && !Live(m.generation)) m = {};
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        m.generation = GlContext::Generation();
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // The index buffer binding is recorded in the vertex array, while the GL_ARRAY_BUFFER
        // binding is not. That is why each upload below binds the vertex buffer again but gets the
        // index buffer just by binding the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        // Four bytes per colour, normalised on the way in: 255 reaches the shader as 1.0 and 0 as
        // 0.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    }
    const GLenum usage = streaming ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // glBufferData replaces the whole storage, so a mesh may grow or shrink between uploads. The
    // attribute layout refers to the buffer's name, not its storage, and stays valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 usage);
    // Left bound, this vertex array would pick up the next index buffer that other code binds.
    glBindVertexArray(0);
}

void GpuDevice::FreeMesh(GpuMeshBuffers& m) {
    if (m.vao && Live(m.generation)) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Cleared even when the context is gone, so a second call does nothing and a later UploadMesh
    // starts over.
    m = {};
}

void GpuDevice::DrawTriangles(const GpuMeshBuffers& m, uint32_t first, uint32_t count) {
    if (count) FrameStats::CountDraw(count / 3);
    if (!m.vao || !count || !Live(m.generation)) return;
    glBindVertexArray(m.vao);
    // With an index buffer bound, the last argument is a byte offset into it. first counts
    // indices, so 6 becomes 24 bytes.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
}

// ---- textures and targets ----

uint32_t GpuDevice::CreateTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
}

void GpuDevice::UploadTexture(uint32_t texture, int width, int height, const void* rgba, GpuFilter filter,
                              GpuWrap wrap) {
    // Works on the active texture unit and leaves the texture bound there. Null pixels allocate
    // storage for level 0 without filling it, and no smaller levels are made.
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (filter == GpuFilter::Trilinear && rgba) {
        // Built on the CPU: the driver's first glGenerateMipmap is slow (mip_chain.h).
        const MipChain chain = BuildMipChain(static_cast<const Rgba8*>(rgba), width, height);
        // The full image is already level 0, so entry 0 of the chain goes to level 1.
        for (size_t i = 0; i < chain.levels.size(); ++i) {
            const MipLevel& level = chain.levels[i];
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, level.width, level.height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(filter, true));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(filter, false));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(wrap));
}

void GpuDevice::DeleteTexture(uint32_t texture) {
    if (texture) glDeleteTextures(1, &texture);
}

void GpuDevice::BindTexture(int unit, uint32_t texture) {
    // The unit is selected before WhiteTexture can run, so when the white texture is created on
    // first use, its upload disturbs only the unit that is about to be bound anyway.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture ? texture : WhiteTexture());
}

uint32_t GpuDevice::WhiteTexture() {
    Device& d = D();
    if (!d.white) {
        // Sampled like an image file's texture (2 x 2, mipmapped, repeating): the software rasteriser
        // builds a shader variant per kind of texture, so untextured quads drawn between icons then
        // reuse the icons' variant instead of compiling one of their own (~15 ms in the first frame).
        const uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                255, 255, 255, 255, 255, 255, 255, 255};
        d.white = CreateTexture();
        UploadTexture(d.white, 2, 2, px, GpuFilter::Trilinear, GpuWrap::Repeat);
    }
    return d.white;
}

bool GpuDevice::CreateTarget(GpuTarget& t, int width, int height, bool withDepth, GpuFilter filter) {
    // Releasing the old objects first lets a caller resize a target by creating it again. On
    // failure the target ends up empty. Either way framebuffer 0 is bound on return, so the caller
    // must bind what it draws to next.
    DeleteTarget(t);
    t.width = width;
    t.height = height;
    t.color = CreateTexture();
    // The texture gets no pixels and so no smaller levels. A mipmap filter would leave it
    // incomplete for sampling, hence Trilinear is lowered to Linear.
    UploadTexture(t.color, width, height, nullptr,
                  filter == GpuFilter::Trilinear ? GpuFilter::Linear : filter, GpuWrap::Clamp);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) DeleteTarget(t);
    return ok;
}

void GpuDevice::DeleteTarget(GpuTarget& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    DeleteTexture(t.color);
    DeleteMultisampled(t);
    t = {};
}

bool GpuDevice::BindTargetForDrawing(GpuTarget& t, int samples) {
    if (samples <= 1) {
        // Bound before the multisampled buffers go: GL falls back to framebuffer 0 when the bound
        // one is deleted, and by now that is not the one being deleted.
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        DeleteMultisampled(t);
        return true;
    }
    // The multisampled buffers are kept between calls and rebuilt only when the sample count
    // changes. The size needs no check, since CreateTarget deletes them along with the rest. They
    // get their own depth buffer even if the target was created without one.
    if (!t.msFramebuffer || t.msSamples != samples) {
        DeleteMultisampled(t);
        glGenFramebuffers(1, &t.msFramebuffer);
        glGenRenderbuffers(1, &t.msColor);
        glGenRenderbuffers(1, &t.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, t.width, t.height);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, t.width, t.height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        t.msSamples = samples;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // On failure the plain framebuffer is bound, so the caller can still draw, without
            // multisampling. msSamples is back to 0, which turns the later ResolveTarget into a
            // no-op.
            DeleteMultisampled(t);
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFramebuffer);
    return true;
}

void GpuDevice::ResolveTarget(const GpuTarget& t) {
    if (!t.msSamples || !t.msFramebuffer) return;
    // Blitting from a multisampled framebuffer to a plain one averages the samples. GL requires
    // both rectangles to have the same size for this, which holds because both sets of buffers use
    // the target's width and height. The plain framebuffer is bound afterwards.
    CopyFramebuffer(t.msFramebuffer, t.framebuffer, t.width, t.height);
}

uint32_t GpuDevice::FrameFramebuffer() {
    Device& d = D();
    const int w = Screen::width(), h = Screen::height();
    // This return leaves the bindings alone, whereas a reallocation ends with the frame's
    // framebuffer bound. Callers should bind the returned name themselves.
    if (d.frameFbo && d.frameW == w && d.frameH == h) return d.frameFbo;
    if (!d.frameFbo) {
        glGenFramebuffers(1, &d.frameFbo);
        glGenTextures(1, &d.frameColor);
        glGenRenderbuffers(1, &d.frameDepth);
    }
    // A resize replaces only the storage behind the same three names, so a framebuffer name
    // returned earlier remains valid until ReleaseAll.
    glBindTexture(GL_TEXTURE_2D, d.frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, d.frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("The frame buffer is incomplete at " + std::to_string(w) + "x" + std::to_string(h));
    d.frameW = w;
    d.frameH = h;
    return d.frameFbo;
}

void GpuDevice::BindFramebuffer(uint32_t framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GpuDevice::CopyFramebuffer(uint32_t from, uint32_t to, int width, int height) {
    // Copies colour only, between equal rectangles at the origin, and leaves the destination bound
    // for both reading and drawing.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

void GpuDevice::ReadPixels(uint32_t framebuffer, int x, int y, int width, int height, int rowLength,
                           void* dest) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // rowLength is the width of the destination's rows in pixels. Reading a block 100 wide into an
    // image 256 wide starts a new row every 1024 bytes and leaves the other 156 pixels of each row
    // untouched. Rows arrive bottom first, as GL counts them.
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength == width ? 0 : rowLength);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, dest);
    // Pixel store settings are global state, so this one is put back before another read can
    // inherit it.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// ---- drawing state ----

void GpuDevice::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
}

void GpuDevice::SetScissor(int x, int y, int width, int height) {
    // A negative width means no clipping, while zero clips everything away. The scissor also
    // limits glClear and glBlitFramebuffer, so Clear and CopyFramebuffer reach only the rectangle
    // while one is set.
    if (width < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void GpuDevice::Clear(bool color, float r, float g, float b, float a, bool depth) {
    if (!color && !depth) return;
    if (color) glClearColor(r, g, b, a);
    // glClear obeys the depth mask, so after a state with depthWrite off the depth buffer would
    // keep its old contents. The mask stays on until the next SetState.
    if (depth) glDepthMask(GL_TRUE);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Sets every switch it covers on each call, so the result does not depend on the state before it.
void GpuDevice::SetState(const GpuState& s) {
    if (s.blend == GpuBlend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up in the target. Drawing alpha 0.5 over
        // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75; with the colour factors it would stay at 0.5. The
        // other blend mode adds the source, scaled by its alpha, to what is there.
        if (s.blend == GpuBlend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // With the depth test disabled GL writes no depth either, so depthWrite has an effect only
    // together with depthTest.
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.cull) {
        glEnable(GL_CULL_FACE);
        // Front faces are clockwise here, the reverse of GL's default, so a mesh wound the other
        // way disappears when cull is on.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GpuDevice::Unbind() {
    glBindVertexArray(0);
    glUseProgram(0);
}

// ---- fences ----

GpuFence GpuDevice::InsertFence() {
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the fence to the GPU now; left in the command queue, it might not be reached however
    // long someone polls.
    glFlush();
    return fence;
}

GpuFenceWait GpuDevice::WaitFence(GpuFence fence, uint64_t timeoutNs) {
#ifdef __EMSCRIPTEN__
    // WebGL refuses a wait longer than its small maximum; a read-back after it waits for the GPU by
    // itself, so a blocking wait is not asked for.
    if (timeoutNs > 0) return GpuFenceWait::Signalled;
#endif
    // A zero timeout only polls, and TimedOut then means not finished yet. A fence that had
    // already passed and one that passes during the wait both count as Signalled.
    const GLenum status = glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
    if (status == GL_TIMEOUT_EXPIRED) return GpuFenceWait::TimedOut;
    if (status == GL_WAIT_FAILED) return GpuFenceWait::Failed;
    return GpuFenceWait::Signalled;
}

void GpuDevice::DeleteFence(GpuFence fence) {
    if (fence) glDeleteSync(static_cast<GLsync>(fence));
}

// ---- frames ----

void GpuDevice::PresentFrame() {
    Device& d = D();
    // Without a frame target nothing has been drawn, so there is no swap and no fence.
    if (!d.frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (!Display::isHeadless())
        glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Display::Present();
#ifndef __EMSCRIPTEN__  // the browser paces frames itself
    // Comes after the blit and the swap so that the fence covers their commands too. It also runs
    // headless, where the blit is skipped.
    d.pacer->FrameSubmitted();
#endif
}

void GpuDevice::ReleaseAll() {
    Device& d = D();
    // Runs through the hook set in D(), while the context still exists. The fence is a GL object
    // as well and has to go now. Zeroing the names afterwards makes WhiteTexture and
    // FrameFramebuffer build new objects in the next context. Objects held by callers are not
    // touched here.
    d.pacer->Reset();
    if (d.white) glDeleteTextures(1, &d.white);
    if (d.frameFbo) {
        glDeleteFramebuffers(1, &d.frameFbo);
        glDeleteTextures(1, &d.frameColor);
        glDeleteRenderbuffers(1, &d.frameDepth);
    }
    d.white = d.frameFbo = d.frameColor = d.frameDepth = 0;
    d.frameW = d.frameH = 0;
}

}  // namespace Engine
