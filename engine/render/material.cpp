/*
 * Stores material and block properties as lists of entries keyed by shader property id, turning
 * names into ids on the way in and out. A Material loaded from data starts with its values only in
 * the authored lists; the first getter or setter that needs them copies the lists into values_ and
 * looks up the shader, and a flag keeps that from running twice. Setters trigger the copy before
 * they write, so authored values can't later replace one set from code. Blocks have no such step
 * and read their set directly.
 */
#include "engine/render/material.h"

#include "engine/core/reflect.h"

namespace Engine {

ENGINE_REGISTER(Material) {}

// An id has one entry, which keeps its place when written again and takes the new kind. The
// reference lasts only until the next insertion, since push_back may move the entries.
PropertySet::Entry& PropertySet::Slot(int id, Kind kind) {
    for (Entry& e : entries_)
        if (e.id == id) {
            e.kind = kind;
            return e;
        }
    entries_.push_back(Entry{id, kind, {}, {}});
    return entries_.back();
}

void PropertySet::SetFloat(int id, float v) {
    Slot(id, Kind::Float).value = {v, 0, 0, 0};
}
void PropertySet::SetVector(int id, const Vec4& v) {
    Slot(id, Kind::Vector).value = v;
}
void PropertySet::SetTexture(int id, Texture* t) {
    Slot(id, Kind::Texture).texture = t;
}

const PropertySet::Entry* PropertySet::Find(int id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

namespace {
// Floats and vectors share `value`, so a vector {0.2, 0.5, 0, 1} reads as 0.2 here; a texture or a
// missing entry gives 0.
float FloatOf(const PropertySet& s, const std::string& name) {
    const auto* e = s.Find(Shader::PropertyToID(name));
    return e && e->kind != PropertySet::Kind::Texture ? e->value.x : 0.0f;
}
Vec4 VectorOf(const PropertySet& s, const std::string& name, Vec4 otherwise = {}) {
    const auto* e = s.Find(Shader::PropertyToID(name));
    return e && e->kind != PropertySet::Kind::Texture ? e->value : otherwise;
}
Texture* TextureOf(const PropertySet& s, const std::string& name) {
    const auto* e = s.Find(Shader::PropertyToID(name));
    return e && e->kind == PropertySet::Kind::Texture ? e->texture.Get() : nullptr;
}
Rgba ToColor(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
    return FloatOf(set_, name);
}
Rgba MaterialPropertyBlock::GetColor(const std::string& name) const {
    return ToColor(VectorOf(set_, name));
}
Vec4 MaterialPropertyBlock::GetVector(const std::string& name) const {
    return VectorOf(set_, name);
}
Texture* MaterialPropertyBlock::GetTexture(const std::string& name) const {
    return TextureOf(set_, name);
}

Material::Material(Shader* s) : shader(s) {}

// Checks the name alone and leaves `shader` unset. The field stays pushed until after Fail, so the
// error is recorded under "shader".
void Material::Validate(LoadContext& ctx) const {
    if (shaderName.empty() || shader) return;
    ctx.PushField("shader");
    if (!Resources::LoadAssetFrom("shaders/" + shaderName + ".glsl", &Shader::StaticType(), ctx))
        ctx.Fail(LoadErrorKind::UnknownName, "\"" + shaderName + "\" is not a shader");
    ctx.PopField();
}

Material* Material::Instantiate(const Material& source, Object* owner) {
    auto* m = Resources::CreateInMemory<Material>(owner);
    m->SetName(source.name() + " (Instance)");
    m->shader = source.shader;
    m->shaderName = source.shaderName;
    // values() first applies the source's authored lists, so the copy gets their values although
    // the lists themselves aren't copied.
    m->values_ = source.values();
    m->shader = source.resolvedShader();
    // The copy has no lists of its own to replay, so it counts as applied.
    m->authoredApplied_ = true;
    return m;
}

const PropertySet& Material::values() const {
    ApplyAuthoredValues();
    return values_;
}
Shader* Material::resolvedShader() const {
    ApplyAuthoredValues();
    return shader.Get();
}
void Material::SetFloat(const std::string& name, float v) {
    ApplyAuthoredValues();
    values_.SetFloat(Shader::PropertyToID(name), v);
}
void Material::SetColor(const std::string& name, Rgba c) {
    ApplyAuthoredValues();
    values_.SetVector(Shader::PropertyToID(name), {c.r, c.g, c.b, c.a});
}
void Material::SetVector(const std::string& name, const Vec4& v) {
    ApplyAuthoredValues();
    values_.SetVector(Shader::PropertyToID(name), v);
}
void Material::SetTexture(const std::string& name, Texture* t) {
    ApplyAuthoredValues();
    values_.SetTexture(Shader::PropertyToID(name), t);
}
float Material::GetFloat(const std::string& name) const {
    return FloatOf(values(), name);
}
Rgba Material::GetColor(const std::string& name) const {
    // A missing colour reads as opaque white here, whereas a block returns zeros.
    return ToColor(VectorOf(values(), name, {1, 1, 1, 1}));
}
Vec4 Material::GetVector(const std::string& name) const {
    return VectorOf(values(), name);
}
Texture* Material::GetTexture(const std::string& name) const {
    return TextureOf(values(), name);
}

Vec2 Material::GetTextureOffset(const std::string& name) const {
    Vec4 st = VectorOf(values(), name + "_ST", {1, 1, 0, 0});
    return {st.z, st.w};
}
Vec2 Material::GetTextureScale(const std::string& name) const {
    Vec4 st = VectorOf(values(), name + "_ST", {1, 1, 0, 0});
    return {st.x, st.y};
}
void Material::SetTextureOffset(const std::string& name, Vec2 offset) {
    // Reads the whole vector back so the scale survives: offset (0.5, 0) on a texture with no
    // stored vector writes {1, 1, 0.5, 0}.
    Vec4 st = VectorOf(values(), name + "_ST", {1, 1, 0, 0});
    SetVector(name + "_ST", {st.x, st.y, offset.x, offset.y});
}
void Material::SetTextureScale(const std::string& name, Vec2 scale) {
    Vec4 st = VectorOf(values(), name + "_ST", {1, 1, 0, 0});
    SetVector(name + "_ST", {scale.x, scale.y, st.z, st.w});
}
Vec2 Material::mainTextureOffset() const {
    return GetTextureOffset("_MainTex");
}
Vec2 Material::mainTextureScale() const {
    return GetTextureScale("_MainTex");
}
void Material::SetMainTextureOffset(Vec2 offset) {
    SetTextureOffset("_MainTex", offset);
}
void Material::SetMainTextureScale(Vec2 scale) {
    SetTextureScale("_MainTex", scale);
}

void Material::ApplyAuthoredValues() const {
    if (authoredApplied_) return;
    authoredApplied_ = true;
    auto* self = const_cast<Material*>(this);
    // A shader set in code wins over the name. The flag is already set, so a failed lookup isn't
    // repeated here.
    if (!shader && !shaderName.empty()) self->shader = Shader::Find(shaderName);
    // The lists share one set of ids, so a name found in several ends with the last one applied:
    // floats, vectors, colours, then textures.
    for (const auto& f : floats) values_.SetFloat(Shader::PropertyToID(f.name), f.value);
    for (const auto& v : vectors) values_.SetVector(Shader::PropertyToID(v.name), v.value);
    for (const auto& c : colors)
        values_.SetVector(Shader::PropertyToID(c.name), {c.value.r, c.value.g, c.value.b, c.value.a});
    for (const auto& t : textures) values_.SetTexture(Shader::PropertyToID(t.name), t.texture.Get());
}

}  // namespace Engine
