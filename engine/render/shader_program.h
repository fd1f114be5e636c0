// Private to the renderer: a shader's compiled program, the slots of the built-in uniforms it declares
// (see shader.h) and its designer properties with their fallbacks. Also used by the particle and UI
// passes, so that every pass feeds properties the same way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/gpu/gpu_device.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace Engine {

class PropertySet;
class Shader;

class ShaderProgram {
public:
    // Null (and `error` set) when the source does not compile or link.
    static std::unique_ptr<ShaderProgram> Build(const Shader& shader, std::string& error);

    struct Property {
        int id = 0;  // Shader::PropertyToID of the uniform's name
        int location = -1;
        GpuUniformType type = GpuUniformType::Float;
        int unit = 0;   // texture unit of a sampler
        Vec4 fallback;  // the shader's default, else 0 (1, 1, 0, 0 for a "_ST" scale-offset)
    };
    const std::vector<Property>& properties() const { return properties_; }

    int objectToWorld = -1, normalMatrix = -1, matrixVP = -1, matrixV = -1, matrixP = -1, cameraPos = -1,
        lightDir = -1, lightColor = -1, ambientColor = -1, time = -1, screenParams = -1;
    uint64_t frameStamp = 0;  // last camera pass whose shared uniforms were set

    // The drawing state the shader's pragmas ask for (blending, depth writes), depth tested.
    static GpuState StateFor(const Shader& shader, bool cullBackFaces);

    void Use() const;
    // Each property from the first of `sources` (nulls skipped) that holds it, else its fallback; textures
    // bind to their units (white when none).
    void ApplyProperties(std::initializer_list<const PropertySet*> sources) const;

    static void SetMatrix(int location, const Mat4& m);
    // The normal matrix of `model`: inverse transpose of its upper 3x3.
    static void SetNormalMatrix(int location, const Mat4& model);
    static void SetVector(int location, const Vec4& v);
    static void SetVector(int location, const Vec3& v);

private:
    std::unique_ptr<GpuProgram> gpu_;
    std::vector<Property> properties_;
};

}  // namespace Engine
