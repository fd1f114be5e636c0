// Materials and per-renderer property blocks.
//
// A material names a shader and holds named property values: colours, vectors (Vec4), floats and textures.
// A renderer has one material per slot (sub-mesh) and, per slot, an optional MaterialPropertyBlock whose
// values override the material's for that renderer only. Writing a block is cheap (no GPU work), so a
// value can change every frame:
//
//   MaterialPropertyBlock block;
//   renderer->GetPropertyBlock(block, 0);   // copy of the renderer's current overrides of slot 0
//   block.SetFloat("_Fill", 0.5f);
//   renderer->SetPropertyBlock(block, 0);   // replaces them
//
// Colours and vectors are the same to the shader (vec4); GetColor of a vector property returns it as a
// colour. A texture "_X" has its scale and offset in the vector "_X_ST" (scale.xy, offset.zw).
//
// Material data file ("<assets>/materials/Red.json"):
//   { "type": "Material", "shader": "Lit", "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}],
//     "floats": [{"name": "_Glossiness", "value": 0.5}], "vectors": [], "textures":
//     [{"name": "_MainTex", "texture": "@textures/wood.png"}] }
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/type_info.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

// An ordered set of named values; the storage behind materials and blocks.
class PropertySet {
public:
    enum class Kind { Float, Vector, Texture };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Float;
        Vec4 value;  // x holds a float
        Ref<Texture> texture;
    };

    void SetFloat(int id, float v);
    void SetVector(int id, const Vec4& v);
    void SetTexture(int id, Texture* t);
    const Entry* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    Entry& Slot(int id, Kind kind);
    std::vector<Entry> entries_;
};

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float v) { set_.SetFloat(Shader::PropertyToID(name), v); }
    void SetColor(const std::string& name, Rgba c) {
        set_.SetVector(Shader::PropertyToID(name), {c.r, c.g, c.b, c.a});
    }
    void SetVector(const std::string& name, const Vec4& v) { set_.SetVector(Shader::PropertyToID(name), v); }
    void SetTexture(const std::string& name, Texture* t) { set_.SetTexture(Shader::PropertyToID(name), t); }
    void SetFloat(int id, float v) { set_.SetFloat(id, v); }
    void SetVector(int id, const Vec4& v) { set_.SetVector(id, v); }

    // Zero (or empty) when the block has no such value.
    float GetFloat(const std::string& name) const;
    Rgba GetColor(const std::string& name) const;
    Vec4 GetVector(const std::string& name) const;
    Texture* GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return set_.Has(Shader::PropertyToID(name)); }

    void Clear() { set_.Clear(); }
    bool isEmpty() const { return set_.empty(); }
    const PropertySet& values() const { return set_; }

private:
    PropertySet set_;
};

class Material : public DataAsset {
    ENGINE_OBJECT(Material, DataAsset)
public:
    Material() = default;
    explicit Material(Shader* shader);
    // A copy with the same shader and values (renderers' own instances).
    static Material* Instantiate(const Material& source, Object* owner = nullptr);

    Ref<Shader> shader;

    void SetFloat(const std::string& name, float v);
    void SetColor(const std::string& name, Rgba c);
    void SetVector(const std::string& name, const Vec4& v);
    void SetTexture(const std::string& name, Texture* t);
    float GetFloat(const std::string& name) const;
    Rgba GetColor(const std::string& name) const;
    Vec4 GetVector(const std::string& name) const;
    Texture* GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return values().Has(Shader::PropertyToID(name)); }

    // "_Color"
    Rgba color() const { return GetColor("_Color"); }
    void SetColor(Rgba c) { SetColor("_Color", c); }
    // "_MainTex" and its "_MainTex_ST"
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vec2 mainTextureOffset() const;
    Vec2 mainTextureScale() const;
    void SetMainTextureOffset(Vec2 offset);
    void SetMainTextureScale(Vec2 scale);
    Vec2 GetTextureOffset(const std::string& name) const;
    Vec2 GetTextureScale(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vec2 offset);
    void SetTextureScale(const std::string& name, Vec2 scale);

    // The values, the authored ones (data file) included.
    const PropertySet& values() const;
    // The shader, found by name from the data file when not set in code.
    Shader* resolvedShader() const;

    // Data-file form (see the top of this file).
    struct FloatValue {
        std::string name;
        float value = 0.0f;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct VectorValue {
        std::string name;
        Vec4 value;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct ColorValue {
        std::string name;
        Rgba value;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("value", value);
        }
    };
    struct TextureValue {
        std::string name;
        Ref<Texture> texture;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("texture", texture);
        }
    };
    std::string shaderName;  // "shader" in files: a shader found by name when `shader` is empty
    std::vector<FloatValue> floats;
    std::vector<VectorValue> vectors;
    std::vector<ColorValue> colors;
    std::vector<TextureValue> textures;
    // The shader named in the file must exist.
    void Validate(LoadContext& ctx) const override;

    template <class V>
    void Fields(V& v) {
        v("shader", shaderName);
        v("floats", floats);
        v("vectors", vectors);
        v("colors", colors);
        v("textures", textures);
    }

private:
    // The data-file lists become values on first use after loading.
    void ApplyAuthoredValues() const;
    mutable PropertySet values_;
    mutable bool authoredApplied_ = false;
};

}  // namespace Engine
