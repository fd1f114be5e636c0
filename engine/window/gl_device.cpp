/*
 * Keeps the engine's GL objects: vertex and index buffers per mesh, a white texel, and the
 * off-screen frame that is copied to the window; it also compiles shader programs. One Device
 * holds the shared state, and objects are made on first request, so the requests need a current
 * context. Meshes are uploaded again when their version changes, and the frame is reallocated when
 * the screen size does. PresentFrame ends a frame by copying, presenting and then pacing. Sweep
 * drops buffers of meshes that are gone, and ReleaseAll, hooked to run before the context closes,
 * frees the rest.
 */
#include "engine/window/gl_device.h"

#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/gl_context.h"
#ifdef __EMSCRIPTEN__
#include "engine/window/glsl_web.h"
#endif

namespace Engine {

namespace {

// The reference lets Sweep() notice that the mesh is gone, at which point the buffers beside it
// can be freed.
struct CachedMesh {
    Ref<Mesh> mesh;
    GpuMesh gpu;
};

// frameW and frameH are the size the frame's storage was last allocated for, not necessarily the
// screen's present size. ReleaseAll clears the GL names but leaves passStamp and hooked alone.
struct Device {
    std::unordered_map<uint32_t, CachedMesh> meshes;
    GLuint white = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    uint64_t passStamp = 0;
    bool hooked = false;
};
Device& D() {
    static Device d;
    if (!d.hooked) {
        // Set before registering, because the callback leads to ReleaseAll, which calls D()
        // itself.
        d.hooked = true;
        GlContext::OnBeforeClose([] { GpuDevice::ReleaseAll(); });
    }
    return d;
}

// Resetting the whole struct also clears the version, so a freed entry cannot pass for an uploaded
// one.
void FreeMesh(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

// Interleaved layout of 36 bytes: position at 0, normal at 12, texture coordinates at 24, colour
// at 32. MeshBuffers passes these offsets to GL through offsetof.
struct Vertex {
    float p[3];
    float n[3];
    float uv[2];
    uint8_t c[4];
};

// Returns 0 on failure, with the driver's log in error after a prefix naming the stage. On success
// error is left as it was.
GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    const std::string es = GlslForWeb(text);
    const char* src = es.c_str();
#else
    const char* src = text.c_str();
#endif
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

}  // namespace

// Without a current context the delete call is skipped, as GL calls need one.
ShaderProgram::~ShaderProgram() {
    if (name && GlContext::IsCurrent()) glDeleteProgram(name);
}

// Both stages come from one source text, compiled once with VERTEX defined and once with FRAGMENT.
// On failure it returns nullptr with the reason in error; on success the caller receives an object
// made with new, and the program is left in use.
ShaderProgram* ShaderProgram::Build(const std::string& shaderName, const std::string& source,
                                    std::string& error) {
    // The source's own #version line, if any, must come first; the stage macro follows it.
    std::string version = "#version 330 core\n", body = source;
    if (body.rfind("#version", 0) == 0) {
        auto eol = body.find('\n');
        version = body.substr(0, eol + 1);
        body = body.substr(eol + 1);
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, version + "#define VERTEX 1\n#line 1\n" + body, error);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, version + "#define FRAGMENT 1\n#line 1\n" + body, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // The numbers match the attribute indices set up in MeshBuffers, which lets one vertex array
    // serve different programs.
    glBindAttribLocation(prog, 0, "in_Position");
    glBindAttribLocation(prog, 1, "in_Normal");
    glBindAttribLocation(prog, 2, "in_UV");
    glBindAttribLocation(prog, 3, "in_Color");
    glLinkProgram(prog);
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
    auto* p = new ShaderProgram();
    p->name = prog;
    // glUniform1i in the loop below writes to the program in use, so this one must be current
    // first.
    glUseProgram(prog);
#ifdef __EMSCRIPTEN__
    // Must stay ahead of the loop, which reads the uniforms' current values back as fallbacks.
    ApplyUniformDefaults(prog, source);
#endif
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // Uniforms with the names listed here get their own location fields. Other single uniforms
    // starting with an underscore become properties; arrays longer than one element and names
    // without the underscore are passed over.
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string u(buf, static_cast<size_t>(len));
        GLint loc = glGetUniformLocation(prog, u.c_str());
        if (u == "_ObjectToWorld")
            p->objectToWorld = loc;
        else if (u == "_NormalMatrix")
            p->normalMatrix = loc;
        else if (u == "_MatrixVP")
            p->matrixVP = loc;
        else if (u == "_MatrixV")
            p->matrixV = loc;
        else if (u == "_MatrixP")
            p->matrixP = loc;
        else if (u == "_WorldSpaceCameraPos")
            p->cameraPos = loc;
        else if (u == "_LightDir")
            p->lightDir = loc;
        else if (u == "_LightColor")
            p->lightColor = loc;
        else if (u == "_AmbientColor")
            p->ambientColor = loc;
        else if (u == "_Time")
            p->time = loc;
        else if (u == "_ScreenParams")
            p->screenParams = loc;
        else if (!u.empty() && u[0] == '_' && size == 1) {
            Property prop;
            prop.id = Shader::PropertyToID(u);
            prop.location = loc;
            prop.type = type;
            if (type == GL_SAMPLER_2D) {
                // Each sampler gets its own texture unit, counted from 0 in the order GL lists
                // them, and is tied to it once here. Two samplers thus take units 0 and 1.
                prop.unit = unit++;
                glUniform1i(loc, prop.unit);
                prop.fallback = {1, 1, 1, 1};
            } else if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
                       type == GL_FLOAT_VEC4) {
                float v[4] = {0, 0, 0, 0};
                // Straight after linking, a uniform holds its initialiser from the shader, or
                // zero. That value becomes the fallback; a float fills just v[0] and the rest stay
                // 0.
                glGetUniformfv(prog, loc, v);
                prop.fallback = {v[0], v[1], v[2], v[3]};
                // A texture's scale-offset with no initialiser is the identity, not a zero scale.
                if (type == GL_FLOAT_VEC4 && u.size() > 3 && u.compare(u.size() - 3, 3, "_ST") == 0 &&
                    v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)
                    prop.fallback = {1, 1, 0, 0};
            } else {
                continue;  // other types are the shader's own business
            }
            p->properties.push_back(prop);
        }
    }
    (void)shaderName;
    return p;
}

// Returns the mesh's GL buffers, uploading when there are none yet or the mesh's version has moved
// on. An empty mesh gives nullptr. The pointer stays good while the map grows, since unordered_map
// does not move its elements, but not past a Sweep that drops the mesh or a ReleaseAll.
GpuMesh* GpuDevice::MeshBuffers(const Mesh& mesh) {
    Device& d = D();
    if (mesh.vertexCount() == 0 || mesh.triangles().empty()) return nullptr;
    // A mesh seen for the first time gets an empty entry whose vao is 0, which the next test
    // treats as not uploaded.
    auto& entry = d.meshes[mesh.GetInstanceID()];
    if (entry.gpu.vao && entry.gpu.version == mesh.version()) return &entry.gpu;
    entry.mesh = const_cast<Mesh*>(&mesh);
    if (!entry.gpu.vao) {
        glGenVertexArrays(1, &entry.gpu.vao);
        glGenBuffers(1, &entry.gpu.vbo);
        glGenBuffers(1, &entry.gpu.ibo);
    }
    const size_t n = mesh.vertices().size();
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    std::vector<Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.p[0] = pos[i].x, v.p[1] = pos[i].y, v.p[2] = pos[i].z;
        // Normals, texture coordinates and colours may be shorter than the positions. With four
        // positions and two normals, vertices 2 and 3 get the normal (0, 0, -1); missing
        // coordinates become zero and missing colours white.
        Vec3 nn = i < nrm.size() ? nrm[i] : Vec3{0, 0, -1};
        v.n[0] = nn.x, v.n[1] = nn.y, v.n[2] = nn.z;
        Vec2 t = i < uv.size() ? uv[i] : Vec2{0, 0};
        v.uv[0] = t.x, v.uv[1] = t.y;
        Rgba c = i < col.size() ? col[i] : Rgba::White;
        const Rgba8 c8 = c.ToRgba8();
        v.c[0] = c8.r, v.c[1] = c8.g, v.c[2] = c8.b, v.c[3] = c8.a;
    }
    // Indices past the vertex list would read outside the buffer on some drivers: clamp them to 0.
    std::vector<uint32_t> idx = mesh.triangles();
    for (uint32_t& i : idx)
        if (i >= n) i = 0;
    glBindVertexArray(entry.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, c)));
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    entry.gpu.version = mesh.version();
    return &entry.gpu;
}

// The first call leaves the new texture bound to GL_TEXTURE_2D on the active unit, so fetch the
// name before binding another texture.
GLuint GpuDevice::WhiteTexture() {
    Device& d = D();
    if (!d.white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &d.white);
        glBindTexture(GL_TEXTURE_2D, d.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps; with a single level the texture would be
        // incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return d.white;
}

// Gives the off-screen frame at the current screen size. When it has to allocate, the framebuffer
// is left bound; when the size still matches, no binding changes, so callers must bind the result
// themselves.
GLuint GpuDevice::FrameFramebuffer() {
    Device& d = D();
    const int w = Screen::width(), h = Screen::height();
    if (d.frameFbo && d.frameW == w && d.frameH == h) return d.frameFbo;
    if (!d.frameFbo) {
        glGenFramebuffers(1, &d.frameFbo);
        glGenTextures(1, &d.frameColor);
        glGenRenderbuffers(1, &d.frameDepth);
    }
    glBindTexture(GL_TEXTURE_2D, d.frameColor);
    // A resize gives new storage to the same names, so a texture name obtained earlier from
    // FrameTexture remains usable, but the old picture is lost.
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

// The call comes first because it creates or resizes the texture whose name is then returned.
GLuint GpuDevice::FrameTexture() {
    FrameFramebuffer();
    return D().frameColor;
}

// Does nothing until a frame has been allocated. A headless display skips the copy to the window
// but still presents and paces.
void GpuDevice::PresentFrame() {
    Device& d = D();
    if (!d.frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (!Display::isHeadless())
        glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.frameW, d.frameH, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Display::Present();
    // Comes after Present, so the fence placed there also covers the copy and the present commands
    // issued before it.
    FramePacer::FrameSubmitted();
}

// Frees the buffers of meshes whose reference now tests false. erase returns the following
// iterator, which is why the loop advances in just one of its branches.
void GpuDevice::Sweep() {
    Device& d = D();
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
        if (!it->second.mesh) {
            FreeMesh(it->second.gpu);
            it = d.meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuDevice::ReleaseAll() {
    Device& d = D();
    // The pacer's fence is a GL object as well, so it is deleted while the context still exists.
    FramePacer::Reset();
    for (auto& [id, m] : d.meshes) FreeMesh(m.gpu);
    d.meshes.clear();
    if (d.white) glDeleteTextures(1, &d.white);
    if (d.frameFbo) {
        glDeleteFramebuffers(1, &d.frameFbo);
        glDeleteTextures(1, &d.frameColor);
        glDeleteRenderbuffers(1, &d.frameDepth);
    }
    // Zeroed names make WhiteTexture and FrameFramebuffer create their objects again if they are
    // called later.
    d.white = d.frameFbo = d.frameColor = d.frameDepth = 0;
    d.frameW = d.frameH = 0;
}

// Increments before returning, so the first stamp is 1 and each pass gets a higher number than the
// one before.
uint64_t GpuDevice::NextPassStamp() {
    return ++D().passStamp;
}

}  // namespace Engine
