// Shader: a GLSL program held as an asset.
//
// A shader file ("<assets>/shaders/Lit.glsl") holds both stages in one source, split by the VERTEX and
// FRAGMENT macros; the GPU backend prepends the version line (GLSL 3.30 core or GLSL ES 3.00), so a
// source has none of its own. Load one by name:
//
//   Shader* lit = Shader::Find("Lit");            // "shaders/Lit.glsl"; nullptr (and an error) if missing
//
// Designer properties are plain uniforms whose names start with '_' ("_Color", "_Fill", "_MainTex"). Their
// defaults are pragma lines, since GLSL ES refuses uniform initialisers:
//   #pragma default _Occlu 1.0
//   #pragma default _Color 1.0 1.0 1.0 1.0
// (one to four numbers; missing components are 0). A value set on a renderer's property block wins over
// the material's, which wins over the default; with no default a float or vector is 0, except a
// texture's scale-offset "_X_ST", which is (1, 1, 0, 0). Samplers with no texture bound read white. The
// renderer sets these built-in uniforms when a shader declares them:
//   _ObjectToWorld (mat4), _NormalMatrix (mat3), _MatrixVP (mat4), _MatrixV (mat4), _MatrixP (mat4),
//   _WorldSpaceCameraPos (vec3), _LightDir (vec3, towards the light), _LightColor (vec3),
//   _AmbientColor (vec3), _Time (vec4: t/20, t, 2t, 3t), _ScreenParams (vec4: width, height, 1+1/w, 1+1/h)
// Vertex inputs: location 0 position, 1 normal, 2 uv, 3 colour.
// Compilation happens the first time the shader draws; a GLSL error is logged with the shader's name and
// the object draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/vector.h"

namespace Engine {

class ShaderProgram;  // the compiled side, private to the renderer

class Shader : public Object {
    ENGINE_OBJECT(Shader, Object)
public:
    Shader();
    ~Shader() override;

    // "shaders/<name>.glsl" through Resources (cached).
    static Shader* Find(const std::string& name);
    // A shader from source text (tests, tools).
    static Shader* FromSource(const std::string& name, std::string source);

    const std::string& source() const { return source_; }
    // Alpha blending and depth writes for transparent shaders, read from "#pragma blend alpha|additive"
    // and "#pragma zwrite off" lines in the source.
    enum class Blend { Opaque, Alpha, Additive };
    Blend blend() const { return blend_; }
    bool zWrite() const { return zWrite_; }
    // Interned id of a property name, shared by materials and property blocks.
    static int PropertyToID(const std::string& name);
    static const std::string& IDToProperty(int id);
    // The "#pragma default" value of a property, or null when the source gives none.
    const Vec4* DefaultValue(int id) const;

    // ---- for the renderer ----
    ShaderProgram* program();  // compiled on first use; nullptr when compiling failed or no GPU context
    void SetSource(std::string source);

private:
    std::string source_;
    Blend blend_ = Blend::Opaque;
    bool zWrite_ = true;
    std::vector<std::pair<int, Vec4>> defaults_;
    std::unique_ptr<ShaderProgram> program_;
    bool failed_ = false;
    uint64_t programGeneration_ = 0;
};

}  // namespace Engine
