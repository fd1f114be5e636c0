#include "engine/core/reflect.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Engine {

static std::string Describe(const std::string& file, const std::string& objectPath, const std::string& field,
                            const std::string& message) {
    std::string text = file.empty() ? std::string("<memory>") : file;
    if (!objectPath.empty()) text += ": object \"" + objectPath + "\"";
    if (!field.empty()) text += ", field \"" + field + "\"";
    return text + ": " + message;
}

LoadError::LoadError(std::string f, std::string o, std::string fi, const std::string& m)
    : std::runtime_error(Describe(f, o, fi, m)), file(std::move(f)), objectPath(std::move(o)),
      field(std::move(fi)), message(m) {}

std::string LoadContext::FieldText() const {
    std::string text;
    for (const std::string& part : fieldPath) {
        if (!text.empty() && part[0] != '[') text += '.';
        text += part;
    }
    return text;
}

void LoadContext::Fail(const std::string& message) const { throw LoadError(file, objectPath, FieldText(), message); }

void LoadContext::RunFixups() {
    std::vector<Fixup> fixups = std::move(fixups_);
    fixups_.clear();
    for (Fixup& f : fixups) {
        objectPath = f.objectPath;
        fieldPath = {f.field};
        f.run();
    }
    fieldPath.clear();
}

Object* Detail::CoerceToScene(Object* found, const std::function<bool(Object*)>& isWanted) {
    if (auto* go = dynamic_cast<GameObject*>(found)) {
        for (const auto& c : go->components())
            if (isWanted(c.get())) return c.get();
        return nullptr;
    }
    if (auto* c = dynamic_cast<Component*>(found)) {
        GameObject* go = c->gameObject();
        if (go && isWanted(go)) return go;
        if (go) return CoerceToScene(go, isWanted);
    }
    return nullptr;
}

void ReadVector(float* out, int count, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count || !std::all_of(j.begin(), j.end(), [](const Json& e) {
            return e.is_number();
        }))
        ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
}

void FieldCodec<Quat>::Read(Quat& v, const Json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadVector(q, 4, j, ctx);
        v = Quat(q[0], q[1], q[2], q[3]).Normalized();
        return;
    }
    float e[3];
    ReadVector(e, 3, j, ctx);
    v = Quat::Euler(e[0], e[1], e[2]);
}

void FieldCodec<Quat>::Write(const Quat& v, Json& j) {
    Vec3 e = v.EulerAngles();
    j = Json::array({e.x, e.y, e.z});
}

void FieldCodec<Rgba>::Read(Rgba& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto parsed = Rgba::FromHex(j.get<std::string>());
        if (!parsed) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = *parsed;
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float c[3];
        ReadVector(c, 3, j, ctx);
        v = Rgba{c[0], c[1], c[2], 1.0f};
        return;
    }
    float c[4];
    ReadVector(c, 4, j, ctx);
    v = Rgba{c[0], c[1], c[2], c[3]};
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const Json& j, LoadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) ctx.Fail("a curve needs \"keys\"");
        keys = &*it;
    }
    if (!keys->is_array()) ctx.Fail("expected a list of keys [time, value, inTangent, outTangent]");
    std::vector<Keyframe> out;
    for (const Json& k : *keys) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) ctx.Fail("a key is [time, value] or [time, value, in, out]");
        float f[4] = {0, 0, 0, 0};
        ReadVector(f, static_cast<int>(k.size()), k, ctx);
        out.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    v = AnimationCurve(out);
}

void FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, Json& j) {
    j = Json::object();
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys()) keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    j["keys"] = std::move(keys);
}

}  // namespace Engine
