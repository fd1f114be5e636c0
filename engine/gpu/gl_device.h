// Private to the engine: GL objects behind the renderer (programs, mesh buffers, the frame target).
// Every function here needs the display's GL context to be current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace Engine {

class Mesh;
class Shader;

// A linked program and the uniforms the renderer feeds.
class ShaderProgram {
public:
    ~ShaderProgram();
    // Null (and `error` set) when compiling or linking fails.
    static ShaderProgram* Build(const std::string& name, const std::string& source, std::string& error);

    struct Property {
        int id = 0;  // Shader::PropertyToID of the uniform's name
        GLint location = -1;
        GLenum type = 0;  // GL_FLOAT, GL_FLOAT_VEC2..4, GL_SAMPLER_2D
        int unit = 0;     // texture unit of a sampler
        Vec4 fallback;    // the GLSL initialiser (white for samplers)
    };
    GLuint name = 0;
    std::vector<Property> properties;
    GLint objectToWorld = -1, normalMatrix = -1, matrixVP = -1, matrixV = -1, matrixP = -1, cameraPos = -1,
          lightDir = -1, lightColor = -1, ambientColor = -1, time = -1, screenParams = -1;
    uint64_t frameStamp = 0;  // last camera pass whose shared uniforms were set
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
};

class GpuDevice {
public:
    // Buffers of `mesh`, (re)built when its version changed; null for an empty mesh.
    static GpuMesh* MeshBuffers(const Mesh& mesh);
    static GLuint WhiteTexture();
    // The frame target (colour texture + depth), at the screen's size.
    static GLuint FrameFramebuffer();
    static GLuint FrameTexture();
    // Blits the frame target to the window and swaps.
    static void PresentFrame();
    // Drops GPU copies of destroyed meshes.
    static void Sweep();
    // Releases every GL object (before the context goes).
    static void ReleaseAll();
    static uint64_t NextPassStamp();
};

}  // namespace Engine
