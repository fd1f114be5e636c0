/*
 * Turns a binding of target path, class name, property name and one to four floats into a write on
 * a live object. Setters sit in one process-wide registry, filled with the built-ins on first use
 * and extended by other modules. A write resolves the path to an object, takes its first component
 * of the wanted class, then tries setters from that component's own class up through its bases.
 * When no setter matches, the value goes through the class's JSON field reader as a one-field
 * object. A separate check answers whether a binding could write at all, without needing an
 * object.
 */
#include "engine/animation/animated_property.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace Engine {
namespace {

// Setters are keyed by class name, then property name. The field names are cached per TypeInfo, so
// a fallback write builds a class's list once instead of on every sample.
struct Registry {
    std::map<std::pair<std::string, std::string>, AnimatedProperty::Setter> setters;
    std::unordered_map<const TypeInfo*, std::vector<std::string>> fieldNames;  // for the field fallback
};

// Replaces the leading n components and keeps the others, so a binding with fewer curves leaves
// the remaining axes alone: (1, 2, 3) with n = 1 and v[0] = 9 gives (9, 2, 3).
Vec3 Merge(Vec3 current, const float* v, int n) {
    if (n > 0) current.x = v[0];
    if (n > 1) current.y = v[1];
    if (n > 2) current.z = v[2];
    return current;
}

void AddBuiltIns(Registry& r) {
    r.setters[{"Transform", "localPosition"}] = [](Object& o, const float* v, int n) {
        auto& t = static_cast<Transform&>(o);
        t.SetLocalPosition(Merge(t.localPosition(), v, n));
    };
    r.setters[{"Transform", "localEulerAngles"}] = [](Object& o, const float* v, int n) {
        auto& t = static_cast<Transform&>(o);
        // With three values every axis is overwritten, so the current angles are not read back. A
        // shorter binding needs them to fill the axes it does not animate.
        t.SetLocalEulerAngles(Merge(n >= 3 ? Vec3{} : t.localEulerAngles(), v, n));
    };
    r.setters[{"Transform", "localScale"}] = [](Object& o, const float* v, int n) {
        auto& t = static_cast<Transform&>(o);
        t.SetLocalScale(Merge(t.localScale(), v, n));
    };
    r.setters[{"GameObject", "active"}] = [](Object& o, const float* v, int n) {
        auto& go = static_cast<GameObject&>(o);
        const bool active = n > 0 && v[0] > 0.5f;
        // A clip writes this on every sample, so SetActive is called only when the state really
        // changes.
        if (go.activeSelf() != active) go.SetActive(active);
    };
}

Registry& Get() {
    // Built on the first call, so Register also works from another file's static initialiser. The
    // built-ins go in before the caller's entry, which lets a later Register for the same key
    // replace one.
    static Registry r = [] {
        Registry made;
        AddBuiltIns(made);
        return made;
    }();
    return r;
}

const AnimatedProperty::Setter* FindFrom(const TypeInfo* type, const std::string& property) {
    Registry& r = Get();
    // Goes from the class towards its root, so a setter on a derived class hides one that a base
    // registers for the same property.
    for (const TypeInfo* t = type; t; t = t->base) {
        auto it = r.setters.find({t->name, property});
        if (it != r.setters.end()) return &it->second;
    }
    return nullptr;
}

// A designer field written through the class's own field reader.
bool WriteField(Component& c, const std::string& property, const float* values, int count) {
    Registry& r = Get();
    const TypeInfo& type = c.GetType();
    auto it = r.fieldNames.find(&type);
    if (it == r.fieldNames.end())
        it = r.fieldNames.emplace(&type, type.fieldNames ? type.fieldNames() : std::vector<std::string>{})
                 .first;
    bool known = false;
    for (const std::string& n : it->second) known = known || n == property;
    // A name missing from the class's list is refused before the reader runs. Two or three values
    // have no field form here and are refused too.
    if (!known || (count != 1 && count != 4)) return false;
    Json j = Json::object();
    if (count == 1)
        j[property] = values[0];
    else
        j[property] = Json::array({values[0], values[1], values[2], values[3]});
    LoadContext ctx;
    ctx.file = "animation";
    try {
        type.read(c, j, ctx);
    } catch (const LoadError&) {
        // The reader rejected the value for this field, which the caller sees as an ordinary
        // failed write.
        return false;
    }
    return true;
}

}  // namespace

void AnimatedProperty::Register(const std::string& type, const std::string& property, Setter setter) {
    Get().setters[{type, property}] = std::move(setter);
}

const AnimatedProperty::Setter* AnimatedProperty::Find(const std::string& type, const std::string& property) {
    if (const TypeInfo* t = TypeRegistry::Find(type)) return FindFrom(t, property);
    // A class name the type registry does not know can still have setters under that exact name,
    // but there are no bases to search.
    auto it = Get().setters.find({type, property});
    return it == Get().setters.end() ? nullptr : &it->second;
}

bool AnimatedProperty::Writable(const std::string& type, const std::string& property) {
    if (type == "GameObject") return FindFrom(&GameObject::StaticType(), property) != nullptr;
    const TypeInfo* wanted = TypeRegistry::Find(type);
    if (!wanted) return false;
    if (FindFrom(wanted, property)) return true;
    // The component met at run time may be a subclass, so a property that exists only further down
    // the hierarchy also counts as writable.
    for (const TypeInfo* t : TypeRegistry::DerivedFrom(*wanted, true)) {
        if (FindFrom(t, property)) return true;
        const std::vector<std::string> names = t->fieldNames ? t->fieldNames() : std::vector<std::string>{};
        if (std::find(names.begin(), names.end(), property) != names.end()) return true;
    }
    return false;
}

bool AnimatedProperty::Apply(GameObject& root, const std::string& path, const std::string& type,
                             const std::string& property, const float* values, int count) {
    GameObject* target = &root;
    if (!path.empty()) {
        Transform* t = root.transform()->Find(path);
        if (!t) return false;
        target = t->gameObject();
    }
    if (type == "GameObject") {
        const Setter* s = FindFrom(&GameObject::StaticType(), property);
        if (!s) return false;
        (*s)(*target, values, count);
        return true;
    }
    const TypeInfo* wanted = TypeRegistry::Find(type);
    if (!wanted) return false;
    for (const auto& c : target->components()) {
        // The first live component of the class decides the result. If it cannot take the
        // property, the write fails and later components are not tried.
        if (!c->GetType().IsSubclassOf(*wanted) || c->IsDestroyed()) continue;
        if (const Setter* s = FindFrom(&c->GetType(), property)) {
            (*s)(*c, values, count);
            return true;
        }
        return WriteField(*c, property, values, count);
    }
    return false;
}

}  // namespace Engine
