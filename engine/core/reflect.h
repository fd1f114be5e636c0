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
// Reading checks each value against its field: whole numbers must fit (no truncation, no wrapping of a
// negative into an unsigned mask), floats must be finite (a number beyond a double, "1e400", is reported by
// the field it is in), enum numbers must be declared values, colour
// components lie in 0..1, a quaternion must not be all zeros. Every failure is a LoadError naming the
// file, the object path and the field ("layers[0].transitions[2].to") and saying what was expected ("expected
// a string, got a whole number"); the path texts are built only then, so reading costs no strings.
//
// Include this header only from source files: it pulls in nlohmann/json. Headers that name a codec or
// an enum trait include field_traits.h instead.
#pragma once

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/events.h"
#include "engine/core/field_traits.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace Engine {

class GameObject;

// What went wrong, for callers and tests that act on the kind rather than the text.
enum class LoadErrorKind {
    Invalid,      // a value or entry of the wrong form
    Syntax,       // not JSON
    TooLarge,     // the file is larger than its limit
    TooDeep,      // values, objects or assets nest past the load limits
    WrongType,    // "expected a string, got a whole number"
    OutOfRange,   // a number too large, a fraction for a whole number, not finite, an enum value not declared
    UnknownKey,   // a key that names no field ("did you mean ...?")
    UnknownName,  // a class, layer, shader, state, parameter or operation that does not exist
    Missing,      // a referenced file or "#id" that is not there
    Cycle,        // a file that refers back to one still loading
};

// A data file error: names the file, the object path and the field, and says what was expected.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string objectPath, std::string field, const std::string& message,
              LoadErrorKind kind = LoadErrorKind::Invalid);
    std::string file, objectPath, field, message;
    LoadErrorKind kind;
};

// Limits that keep a hostile file from exhausting the stack or the memory; real data stays far below.
namespace LoadLimits {
constexpr int kJsonDepth = 512;    // nesting of JSON values in one file
constexpr int kObjectDepth = 200;  // nesting of objects ("children"), through templates too
constexpr int kAssetNesting = 64;  // assets loading assets loading assets...
}  // namespace LoadLimits

// Parses a data file's text: its nesting checked first, library errors turned into a LoadError that names
// `file` and where in the text it went wrong.
Json ParseDataText(std::string_view text, const std::string& file);

// The text of the JSON data file at `fullPath` (named `file` in errors), within the JSON size limit;
// nullopt when there is no such file, a LoadError when it is there but cannot be read.
std::optional<std::string> ReadDataText(const std::string& fullPath, const std::string& file);

// "a number", "a string", "a list"... for "expected X, got Y" messages.
const char* JsonKindName(const Json& j);

class LoadContext {
public:
    std::string file;
    // Names the entry being read when no scene object stands for it (data assets).
    std::string objectPath;
    // The scene object being read; its path in the file is built from its parents only when an error
    // needs it.
    const GameObject* object = nullptr;
    // Objects and components of the file by their "id", filled while the file is read.
    std::unordered_map<std::string, Object*> ids;
    // Loads an "@path" reference; returns nullptr when there is nothing there. May throw a LoadError for
    // the referenced file (which then fails this one too).
    std::function<Object*(const std::string& path, const TypeInfo* wanted)> loadAsset;
    // Data files written by designers: a key that names no field is an error. Records read from other
    // programs' JSON (JsonUtility) leave this off and ignore what they do not know.
    bool strictKeys = false;
    // Between an entry reader and TypeInfo::read: skip fields named like entry keys in the next walk (it
    // clears this), and how many keys of the entry that walk read.
    bool skipEntryKeys = false;
    size_t matchedKeys = 0;

    // The field being read, one step per level: a field name (static text, e.g. from `Fields`) or a
    // list index.
    struct FieldStep {
        const char* name;  // nullptr for a list index
        size_t index;
    };
    void PushField(const char* name) { fieldPath_.push_back({name, 0}); }
    void PushIndex(size_t index) { fieldPath_.push_back({nullptr, index}); }
    void PopField() { fieldPath_.pop_back(); }

    [[noreturn]] void Fail(const std::string& message) const { Fail(LoadErrorKind::Invalid, message); }
    [[noreturn]] void Fail(LoadErrorKind kind, const std::string& message) const;
    // "expected <what>, got <kind of j>".
    [[noreturn]] void Expected(const char* what, const Json& j) const;
    std::string FieldText() const;
    std::string ObjectPathText() const;

    // Work that needs every object of the file: "#id" references and checks of what they name. `id` and
    // `target` must outlive RunFixups (the parsed document and the objects being built do).
    using FixupFn = void (*)(void* target, std::string_view id, LoadContext& ctx);
    void Defer(FixupFn run, void* target, std::string_view id = {});
    void RunFixups();

private:
    struct Fixup {
        FixupFn run;
        void* target;
        std::string_view id;
        const GameObject* object;
        uint32_t firstStep, stepCount;
    };
    std::vector<FieldStep> fieldPath_;
    std::vector<Fixup> fixups_;
    std::vector<FieldStep> fixupSteps_;  // the field paths of all fixups, back to back
};

// Reports the keys of `j` that name no field, with the closest known name. `matched` is how many keys
// the field walk found; only when it falls short are the names listed, so the common case costs nothing.
// `entryKeys` are the keys of the entry itself (e.g. "type", "id") that are not fields.
void CheckUnknownKeys(const Json& j, size_t matched, const std::vector<std::string>& fieldNames,
                      const std::string& owner, std::initializer_list<const char*> entryKeys,
                      LoadContext& ctx);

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
    if constexpr (requires { T::StaticType(); })
        return &T::StaticType();
    else
        return nullptr;
}
}  // namespace Detail

template <class T>
concept HasFields = requires(T& t, int& v) {
    t.template Fields<int>(v);
};

// ---- walks ----
struct JsonReadVisitor {
    const Json& json;
    LoadContext& ctx;
    // Fields named like the entry's own keys ("type", "id", "fields") are not read from the entry itself.
    bool skipEntryKeys = false;
    size_t matched = 0;
    template <class T>
    void operator()(const char* name, T& field) {
        if (skipEntryKeys && IsEntryKey(name)) return;
        auto it = json.find(name);
        if (it == json.end()) return;
        ++matched;
        ctx.PushField(name);
        FieldCodec<T>::Read(field, *it, ctx);
        ctx.PopField();
    }
    static bool IsEntryKey(const char* name) {
        return std::strcmp(name, "type") == 0 || std::strcmp(name, "id") == 0 ||
               std::strcmp(name, "fields") == 0;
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
namespace Detail {
long long ReadWholeNumber(const Json& j, long long min, unsigned long long max, LoadContext& ctx);
// A number's text for messages; also of a number too large for a double, which ParseDataText keeps as a
// binary value holding its text ("1e400") so that the field reading it can name itself.
std::string NumberText(const Json& j);
double ReadFiniteNumber(const Json& j, double limit, LoadContext& ctx);
}  // namespace Detail

// Whole numbers must fit the field (a fraction or a value out of range is an error, not truncated);
// floating-point fields must be finite and within their type's range.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_signed_v<T>) {
                v = static_cast<T>(Detail::ReadWholeNumber(
                    j, std::numeric_limits<T>::min(),
                    static_cast<unsigned long long>(std::numeric_limits<T>::max()), ctx));
            } else {
                // Unsigned values above the signed range come back through the two's complement.
                v = static_cast<T>(Detail::ReadWholeNumber(j, 0, std::numeric_limits<T>::max(), ctx));
            }
        } else {
            v = static_cast<T>(
                Detail::ReadFiniteNumber(j, static_cast<double>(std::numeric_limits<T>::max()), ctx));
        }
    }
    static void Write(const T& v, Json& j) { j = v; }
    static void Copy(const T& from, T& to, CloneContext*) { to = from; }
};

template <>
struct FieldCodec<bool> {
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
            v = j.get<long long>() != 0;
        else
            ctx.Expected("true or false", j);
    }
    static void Write(const bool& v, Json& j) { j = v; }
    static void Copy(const bool& from, bool& to, CloneContext*) { to = from; }
};

namespace Detail {
// Whether V is one of its enum's declared values, told from the compiler's own name for it: a declared
// value prints as a qualified name ("Ns::Kind::Name"), any other as a cast ("(Ns::Kind)5", "Ns::Kind(5)").
template <auto V>
constexpr bool NamesEnumValue() {
    constexpr std::string_view text = __PRETTY_FUNCTION__;
    constexpr size_t at = text.find("V = ");
    if (at == std::string_view::npos) return false;
    const std::string_view name = text.substr(at + 4, text.find_first_of("];", at) - at - 4);
    if (name.empty() ||
        !(name[0] == '_' || (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    return name.find_first_of("()") == std::string_view::npos;
}
constexpr int kEnumScanMin = -8, kEnumScanMax = 256;
template <class T, int... I>
constexpr std::array<bool, sizeof...(I)> DeclaredEnumTable(std::integer_sequence<int, I...>) {
    return {NamesEnumValue<static_cast<T>(I + kEnumScanMin)>()...};
}
template <class T>
bool IsDeclaredEnumValue(long long value) {
    static constexpr auto table =
        DeclaredEnumTable<T>(std::make_integer_sequence<int, kEnumScanMax - kEnumScanMin>{});
    return value >= kEnumScanMin && value < kEnumScanMax && table[static_cast<size_t>(value - kEnumScanMin)];
}
[[noreturn]] void FailEnumName(const std::string& text, const char* const* names, size_t count,
                               LoadContext& ctx);
}  // namespace Detail

// Enums are read as their number, or as a name when EnumNames<T> lists them (names are the values 0, 1...).
// A number must be one of the enum's declared values (any number for a mask, see EnumIsMask).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        const auto& names = EnumNames<T>::names;
        if (j.is_number_integer() || j.is_binary()) {
            using U = std::underlying_type_t<T>;
            const long long n =
                Detail::ReadWholeNumber(j, static_cast<long long>(std::numeric_limits<U>::min()),
                                        static_cast<unsigned long long>(std::numeric_limits<U>::max()), ctx);
            const bool known = names.empty() ? Detail::IsDeclaredEnumValue<T>(n)
                                             : n >= 0 && n < static_cast<long long>(names.size());
            if (!known && !EnumIsMask<T>::value)
                ctx.Fail(LoadErrorKind::OutOfRange, std::to_string(n) + " is not a value of this enum");
            v = static_cast<T>(n);
            return;
        }
        if (j.is_string()) {
            const std::string& text = j.get_ref<const std::string&>();
            for (size_t i = 0; i < names.size(); ++i)
                if (text == names[i]) {
                    v = static_cast<T>(i);
                    return;
                }
            Detail::FailEnumName(text, names.data(), names.size(), ctx);
        }
        ctx.Expected(names.empty() ? "a number" : "a number or a name", j);
    }
    static void Write(const T& v, Json& j) { j = static_cast<long long>(v); }
    static void Copy(const T& from, T& to, CloneContext*) { to = from; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (j.is_null())
            v.clear();
        else if (j.is_string())
            v = j.get_ref<const std::string&>();
        else
            ctx.Expected("a string", j);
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
        if (!j.is_array()) ctx.Expected("a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushIndex(i);
            FieldCodec<T>::Read(v[i], j[i], ctx);
            ctx.PopField();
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
        if (!j.is_object()) ctx.Expected("an object", j);
        JsonReadVisitor visitor{j, ctx};
        v.Fields(visitor);
        if (ctx.strictKeys && visitor.matched < j.size()) {
            std::vector<std::string> names;
            NameVisitor lister{names};
            v.Fields(lister);
            CheckUnknownKeys(j, visitor.matched, names, "this record", {}, ctx);
        }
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
        if (!j.is_string()) ctx.Expected("a reference (\"#id\" or \"@path\")", j);
        const std::string& text = j.get_ref<const std::string&>();
        if (text.empty()) {
            v.Reset();
        } else if (text[0] == '#') {
            ctx.Defer(&Resolve, &v, std::string_view(text).substr(1));
        } else if (text[0] == '@') {
            if (!ctx.loadAsset) ctx.Fail("asset references are not available here");
            const std::string path = text.substr(1);
            Object* asset = ctx.loadAsset(path, Detail::StaticTypeOf<T>());
            if (!asset) ctx.Fail(LoadErrorKind::Missing, "cannot load \"" + path + "\"");
            T* resolved = Detail::Coerce<T>(asset);
            if (!resolved) ctx.Fail(LoadErrorKind::WrongType, "\"" + path + "\" is not of the wanted class");
            v = Ref<T>(resolved);
        } else {
            ctx.Fail("a reference starts with '#' or '@', got \"" + text + "\"");
        }
    }
    static void Resolve(void* target, std::string_view id, LoadContext& ctx) {
        auto it = ctx.ids.find(std::string(id));
        if (it == ctx.ids.end())
            ctx.Fail(LoadErrorKind::Missing, "no object with id \"" + std::string(id) + "\"");
        T* resolved = Detail::Coerce<T>(it->second);
        if (!resolved)
            ctx.Fail(LoadErrorKind::WrongType,
                     "object \"" + std::string(id) + "\" has nothing of the wanted class");
        *static_cast<Ref<T>*>(target) = Ref<T>(resolved);
    }
    static void Write(const Ref<T>& v, Json& j) {
        if (T* p = v.Get()) {
            const Object* o;
            if constexpr (std::is_base_of_v<Object, T>)
                o = p;
            else
                o = dynamic_cast<const Object*>(p);
            j = "#" + std::to_string(o ? o->GetInstanceID() : 0);
        } else {
            j = nullptr;
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext* ctx) {
        T* p = from.Get();
        if (ctx && p) {
            const Object* o;
            if constexpr (std::is_base_of_v<Object, T>)
                o = p;
            else
                o = dynamic_cast<const Object*>(p);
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
    // {"keys": [[time, value, inTangent, outTangent], ...]} or the list alone, keys in time order.
    static void Read(AnimationCurve& v, const Json& j, LoadContext& ctx);
    static void Write(const AnimationCurve& v, Json& j);
    static void Copy(const AnimationCurve& from, AnimationCurve& to, CloneContext*) { to = from; }
};

// [ { "target": "#id", "component": "Class", "method": "Name", "int" | "float" | "bool" | "string" |
// "object": v } ]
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
        JsonReadVisitor visitor{j, ctx, std::exchange(ctx.skipEntryKeys, false)};
        static_cast<T&>(o).Fields(visitor);
        ctx.matchedKeys = visitor.matched;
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
