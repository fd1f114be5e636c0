/*
 * Connects a compiled GPU program to the engine's values. Build sorts the uniforms the program
 * reports into built-in slots, which the renderer fills by location, and designer properties,
 * which ApplyProperties fills from property sets or fallbacks. Uniform calls carry a location but
 * no program, so Use has to come before ApplyProperties and the Set functions.
 */
#include "engine/render/shader_program.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

namespace {
// "_MainTex_ST" qualifies; a bare "_ST" does not, as there is no texture name before it.
bool IsScaleOffset(const std::string& name) {
    return name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") == 0;
}
}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const Shader& shader, std::string& error) {
    std::unique_ptr<GpuProgram> gpu = GpuDevice::BuildProgram(shader.source(), error);
    if (!gpu) return nullptr;
    auto p = std::make_unique<ShaderProgram>();
    // SetTextureUnit below takes only a location, so the new program must be the one in use.
    GpuDevice::UseProgram(gpu.get());
    int unit = 0;
    // Pairs each built-in name with the member that stores its location. A built-in the shader
    // does not declare keeps -1.
    const std::pair<const char*, int ShaderProgram::*> builtIns[] = {
        {"_ObjectToWorld", &ShaderProgram::objectToWorld},
        {"_NormalMatrix", &ShaderProgram::normalMatrix},
        {"_MatrixVP", &ShaderProgram::matrixVP},
        {"_MatrixV", &ShaderProgram::matrixV},
        {"_MatrixP", &ShaderProgram::matrixP},
        {"_WorldSpaceCameraPos", &ShaderProgram::cameraPos},
        {"_LightDir", &ShaderProgram::lightDir},
        {"_LightColor", &ShaderProgram::lightColor},
        {"_AmbientColor", &ShaderProgram::ambientColor},
        {"_Time", &ShaderProgram::time},
        {"_ScreenParams", &ShaderProgram::screenParams}};
    for (const GpuProgram::Uniform& u : gpu->uniforms()) {
        bool builtIn = false;
        for (const auto& [name, slot] : builtIns)
            if (u.name == name) {
                (*p).*slot = u.location;
                builtIn = true;
            }
        // Arrays and names without a leading '_' are not designer properties and are left alone.
        if (builtIn || u.name.empty() || u.name[0] != '_' || u.size != 1) continue;
        Property prop;
        prop.id = Shader::PropertyToID(u.name);
        prop.location = u.location;
        prop.type = u.type;
        if (u.type == GpuUniformType::Texture) {
            // Units are handed out 0, 1, 2 in the order the samplers are listed. The assignment is
            // made once here; later draws only bind textures to those units.
            prop.unit = unit++;
            GpuDevice::SetTextureUnit(u.location, prop.unit);
        } else if (u.type == GpuUniformType::Float || u.type == GpuUniformType::Vec2 ||
                   u.type == GpuUniformType::Vec3 || u.type == GpuUniformType::Vec4) {
            if (const Vec4* d = shader.DefaultValue(prop.id))
                prop.fallback = *d;
            else if (u.type == GpuUniformType::Vec4 && IsScaleOffset(u.name))
                prop.fallback = {1, 1, 0, 0};
        } else {
            continue;  // other types are the shader's own business
        }
        p->properties_.push_back(prop);
    }
    p->gpu_ = std::move(gpu);
    return p;
}

GpuState ShaderProgram::StateFor(const Shader& shader, bool cullBackFaces) {
    const Shader::Blend b = shader.blend();
    const GpuBlend blend = b == Shader::Blend::Alpha      ? GpuBlend::Alpha
                           : b == Shader::Blend::Additive ? GpuBlend::Additive
                                                          : GpuBlend::Off;
    // The fixed true is the depth test; only blending, depth writes and culling vary.
    return {blend, true, shader.zWrite(), cullBackFaces};
}

void ShaderProgram::Use() const {
    GpuDevice::UseProgram(gpu_.get());
}

void ShaderProgram::ApplyProperties(std::initializer_list<const PropertySet*> sources) const {
    for (const Property& p : properties_) {
        // The search stops at the first set holding the id, even if its entry is of the wrong
        // kind: a texture stored under a float property yields the fallback, not the value from a
        // later set.
        const PropertySet::Entry* e = nullptr;
        for (const PropertySet* set : sources)
            if (set && (e = set->Find(p.id))) break;
        if (p.type == GpuUniformType::Texture) {
            uint32_t tex = 0;
            if (e && e->kind == PropertySet::Kind::Texture)
                if (Texture* t = e->texture.Get()) tex = t->NativeHandle();
            GpuDevice::BindTexture(p.unit, tex);
            continue;
        }
        const Vec4 v = e && e->kind != PropertySet::Kind::Texture ? e->value : p.fallback;
        const float f[4] = {v.x, v.y, v.z, v.w};
        GpuDevice::SetUniform(p.location, p.type, f);
    }
}

void ShaderProgram::SetMatrix(int location, const Mat4& m) {
    GpuDevice::SetUniform(location, GpuUniformType::Mat4, m.m);
}

void ShaderProgram::SetNormalMatrix(int location, const Mat4& model) {
    // Skips the matrix inversion for shaders that declare no _NormalMatrix.
    if (location < 0) return;
    // (r, c) of N is (c, r) of the inverse.
    Mat4 inv;
    // A model scaled to zero on an axis has no inverse; identity keeps the normals finite.
    if (!model.TryInverse(inv)) inv = Mat4::Identity;
    // Stored column by column: n[3] is row 0 of column 1 and takes inv(1, 0). A model scaled by 2
    // along x gives n[0] = 0.5.
    float n[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) n[c * 3 + r] = inv(c, r);
    GpuDevice::SetUniform(location, GpuUniformType::Mat3, n);
}

void ShaderProgram::SetVector(int location, const Vec4& v) {
    const float f[4] = {v.x, v.y, v.z, v.w};
    GpuDevice::SetUniform(location, GpuUniformType::Vec4, f);
}

void ShaderProgram::SetVector(int location, const Vec3& v) {
    const float f[3] = {v.x, v.y, v.z};
    GpuDevice::SetUniform(location, GpuUniformType::Vec3, f);
}

}  // namespace Engine
