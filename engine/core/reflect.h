// Field codecs and walks behind the type registry (see type_info.h).
//
// A designer field may be: bool, any integer or enum, float, double, std::string, the math types
// (vectors, quaternions as Euler degrees, colours as [r,g,b,a] or "#RRGGBB[AA]", animation curves),
// std::vector of any field type, a record with its own `Fields` template, or a `Ref<T>`.
// In data files a reference is written "#id" (an object or component of the same file, by its "id"),
// "@path" (a template or asset below the assets folder, without extension for JSON files), or null.
// A "#id" naming a scene object fills a component reference with that object's first component of the
// wanted class, and the reverse.
//
// Include this header only from source files: it pulls in nlohmann/json.
#pragma once

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/events.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace Engine {

using Json = nlohmann::json;

// A data file error: names the file, the object path and the field.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string objectPath, std::string field, const std::string& message);
    std::string file, objectPath, field, message;
};

class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldPath;
    // Objects and components of the file by their "id", filled while the file is read.
    std::unordered_map<std::string, Object*> ids;
    // Loads an "@path" reference; returns nullptr when there is nothing there.
    std::function<Object*(const std::string& path, const TypeInfo* wanted)> loadAsset;

    [[noreturn]] void Fail(const std::string& message) const;
    std::string FieldText() const;
    // "#id" references are resolved once every object of the file exists.
    void Defer(std::function<void()> fixup) { fixups_.push_back({std::move(fixup), objectPath, FieldText()}); }
    void RunFixups();

private:
    struct Fixup {
        std::function<void()> run;
        std::string objectPath, field;
    };
    std::vector<Fixup> fixups_;
};

// Source-to-clone map while cloning; references to objects outside the clone are kept.
class CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Mapped(const Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? nullptr : it->second;
    }
};

namespace Detail {
// The object itself, its scene object's or its component of class T.
Object* CoerceToScene(Object* found, const std::function<bool(Object*)>& isWanted);
template <class T>
T* Coerce(Object* found) {
    if (!found) return nullptr;
    if (T* direct = dynamic_cast<T*>(found)) return direct;
    Object* other = CoerceToScene(found, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    return other ? dynamic_cast<T*>(other) : nullptr;
}
template <class T>
const TypeInfo* StaticTypeOf() {
    if constexpr (requires { T::StaticType(); }) return &T::StaticType();
    else return nullptr;
}
}  // namespace Detail

template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept HasFields = requires(T& t, int& v) { t.template Fields<int>(v); };

// ---- walks ----
struct JsonReadVisitor {
    const Json& json;
    LoadContext& ctx;
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = json.find(name);
        if (it == json.end()) return;
        ctx.fieldPath.push_back(name);
        FieldCodec<T>::Read(field, *it, ctx);
        ctx.fieldPath.pop_back();
    }
};

struct JsonWriteVisitor {
    Json& json;
    template <class T>
    void operator()(const char* name, T& field) {
        FieldCodec<T>::Write(field, json[name]);
    }
};

// Copies a field from the same offset of another object of the same class.
struct CopyVisitor {
    const char* from;
    char* to;
    CloneContext* ctx;
    template <class T>
    void operator()(const char*, T& field) {
        const T& source = *reinterpret_cast<const T*>(from + (reinterpret_cast<char*>(&field) - to));
        FieldCodec<T>::Copy(source, field, ctx);
    }
};

struct NameVisitor {
    std::vector<std::string>& names;
    template <class T>
    void operator()(const char* name, T&) {
        names.emplace_back(name);
    }
};

// ---- codecs ----
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<T>();
    }
    static void Write(const T& v, Json& j) { j = v; }
    static void Copy(const T& from, T& to, CloneContext*) { to = from; }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<int>() != 0;
        else ctx.Fail("expected true or false");
    }
    static void Write(const bool& v, Json& j) { j = v; }
    static void Copy(const bool& from, bool& to, CloneContext*) { to = from; }
};

// Enums are read as their number, or as a name when EnumNames<T> lists them.
template <class T>
struct EnumNames {
    static constexpr std::array<const char*, 0> names{};
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<T>(j.get<long long>());
            return;
        }
        if (j.is_string()) {
            const auto& names = EnumNames<T>::names;
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<T>(i);
                    return;
                }
            ctx.Fail("unknown name \"" + j.get<std::string>() + "\"");
        }
        ctx.Fail("expected a number or a name");
    }
    static void Write(const T& v, Json& j) { j = static_cast<long long>(v); }
    static void Copy(const T& from, T& to, CloneContext*) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) v.clear();
        else if (j.is_string()) v = j.get<std::string>();
        else ctx.Fail("expected a text");
    }
    static void Write(const std::string& v, Json& j) { j = v; }
    static void Copy(const std::string& from, std::string& to, CloneContext*) { to = from; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
            FieldCodec<T>::Read(v[i], j[i], ctx);
            ctx.fieldPath.pop_back();
        }
    }
    static void Write(const std::vector<T>& v, Json& j) {
        j = Json::array();
        for (const T& e : v) {
            Json item;
            FieldCodec<T>::Write(e, item);
            j.push_back(std::move(item));
        }
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext* ctx) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Object, T>>> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) return;
        if (!j.is_object()) ctx.Fail("expected an object");
        JsonReadVisitor visitor{j, ctx};
        v.Fields(visitor);
    }
    static void Write(const T& v, Json& j) {
        j = Json::object();
        JsonWriteVisitor visitor{j};
        const_cast<T&>(v).Fields(visitor);
    }
    static void Copy(const T& from, T& to, CloneContext* ctx) {
        CopyVisitor visitor{reinterpret_cast<const char*>(&from), reinterpret_cast<char*>(&to), ctx};
        to.Fields(visitor);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a reference (\"#id\" or \"@path\")");
        const std::string text = j.get<std::string>();
        if (text.empty()) {
            v.Reset();
        } else if (text[0] == '#') {
            std::string id = text.substr(1);
            Ref<T>* target = &v;
            ctx.Defer([target, id, &ctx] {
                auto it = ctx.ids.find(id);
                if (it == ctx.ids.end()) ctx.Fail("no object with id \"" + id + "\"");
                T* resolved = Detail::Coerce<T>(it->second);
                if (!resolved) ctx.Fail("object \"" + id + "\" has nothing of the wanted class");
                *target = Ref<T>(resolved);
            });
        } else if (text[0] == '@') {
            if (!ctx.loadAsset) ctx.Fail("asset references are not available here");
            Object* asset = ctx.loadAsset(text.substr(1), Detail::StaticTypeOf<T>());
            if (!asset) ctx.Fail("cannot load \"" + text.substr(1) + "\"");
            T* resolved = Detail::Coerce<T>(asset);
            if (!resolved) ctx.Fail("\"" + text.substr(1) + "\" is not of the wanted class");
            v = Ref<T>(resolved);
        } else {
            ctx.Fail("a reference starts with '#' or '@'");
        }
    }
    static void Write(const Ref<T>& v, Json& j) {
        if (T* p = v.Get()) {
            const Object* o;
            if constexpr (std::is_base_of_v<Object, T>) o = p;
            else o = dynamic_cast<const Object*>(p);
            j = "#" + std::to_string(o ? o->GetInstanceID() : 0);
        } else {
            j = nullptr;
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext* ctx) {
        T* p = from.Get();
        if (ctx && p) {
            const Object* o;
            if constexpr (std::is_base_of_v<Object, T>) o = p;
            else o = dynamic_cast<const Object*>(p);
            if (Object* mapped = ctx->Mapped(o)) {
                to = Ref<T>(dynamic_cast<T*>(mapped));
                return;
            }
        }
        to = from;
    }
};

// Math types.
void ReadVector(float* out, int count, const Json& j, LoadContext& ctx);
template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& v, const Json& j, LoadContext& ctx) { ReadVector(&v.x, 2, j, ctx); }
    static void Write(const Vec2& v, Json& j) { j = Json::array({v.x, v.y}); }
    static void Copy(const Vec2& from, Vec2& to, CloneContext*) { to = from; }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& v, const Json& j, LoadContext& ctx) { ReadVector(&v.x, 3, j, ctx); }
    static void Write(const Vec3& v, Json& j) { j = Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vec3& from, Vec3& to, CloneContext*) { to = from; }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(Vec4& v, const Json& j, LoadContext& ctx) { ReadVector(&v.x, 4, j, ctx); }
    static void Write(const Vec4& v, Json& j) { j = Json::array({v.x, v.y, v.z, v.w}); }
    static void Copy(const Vec4& from, Vec4& to, CloneContext*) { to = from; }
};
template <>
struct FieldCodec<Quat> {
    // [x, y, z] Euler degrees, or [x, y, z, w].
    static void Read(Quat& v, const Json& j, LoadContext& ctx);
    static void Write(const Quat& v, Json& j);
    static void Copy(const Quat& from, Quat& to, CloneContext*) { to = from; }
};
template <>
struct FieldCodec<Rgba> {
    static void Read(Rgba& v, const Json& j, LoadContext& ctx);
    static void Write(const Rgba& v, Json& j) { j = Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Rgba& from, Rgba& to, CloneContext*) { to = from; }
};
template <>
struct FieldCodec<AnimationCurve> {
    // {"keys": [[time, value, inTangent, outTangent], ...]} or the list alone.
    static void Read(AnimationCurve& v, const Json& j, LoadContext& ctx);
    static void Write(const AnimationCurve& v, Json& j);
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CloneContext*) { to = from; }
};

// [ { "target": "#id", "component": "Class", "method": "Name", "int" | "float" | "bool" | "string" | "object": v } ]
template <>
struct FieldCodec<EventList> {
    static void Read(EventList& v, const Json& j, LoadContext& ctx);
    static void Write(const EventList& v, Json& j);
    static void Copy(const EventList& from, EventList& to, CloneContext* ctx);
};

namespace Detail {
template <class T>
TypeInfo& MakeTypeInfo(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->index = typeid(T);
    info->base = &T::Base::StaticType();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = [] { return std::unique_ptr<Object>(new T()); };
    } else {
        info->isAbstract = true;
    }
    info->read = [](Object& o, const Json& j, LoadContext& ctx) {
        JsonReadVisitor visitor{j, ctx};
        static_cast<T&>(o).Fields(visitor);
    };
    info->write = [](const Object& o, Json& j) {
        JsonWriteVisitor visitor{j};
        const_cast<T&>(static_cast<const T&>(o)).Fields(visitor);
    };
    info->copy = [](const Object& from, Object& to, CloneContext* ctx) {
        const T& source = static_cast<const T&>(from);
        T& target = static_cast<T&>(to);
        CopyVisitor visitor{reinterpret_cast<const char*>(&source), reinterpret_cast<char*>(&target), ctx};
        target.Fields(visitor);
    };
    info->fieldNames = [] {
        std::vector<std::string> names;
        NameVisitor visitor{names};
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            T instance;
            instance.Fields(visitor);
        }
        return names;
    };
    return TypeRegistry::Add(std::move(info));
}
}  // namespace Detail

}  // namespace Engine
