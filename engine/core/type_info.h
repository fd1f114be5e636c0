// Type registry and reflection-lite.
//
// Each component and data-asset class declares itself once with ENGINE_OBJECT in its class body and
// ENGINE_REGISTER in its source file, and lists its designer fields once in a `Fields` template:
//
//     class Mover : public Engine::Component {
//         ENGINE_OBJECT(Mover, Engine::Component)
//     public:
//         float speed = 1.0f;
//         Engine::Ref<Engine::Transform> target;
//         template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); v("target", target); }
//         void Jump(float height);
//     };
//
//     ENGINE_REGISTER(Mover) { type.Method("Jump", &Mover::Jump); }
//
// The same field list loads scene, template and asset files, copies fields when objects are cloned
// (references inside the clone are remapped), serves copy-of-component, and lists fields for tools.
// Registered operations can be called by name from editor-bound event lists (see events.h).
// Class names are the names used in data files; a class in another namespace that shares a name with
// one already registered uses ENGINE_REGISTER_AS(Class, "Qualified.Name").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"

namespace Engine {

class LoadContext;
class CloneContext;

// The argument of an editor-bound call: none, bool, int, float, string or an object.
struct CallArgument {
    enum class Kind { None, Bool, Int, Float, String, Object } kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    Ref<Object> object;
};

struct MethodInfo {
    std::string name;
    CallArgument::Kind argument = CallArgument::Kind::None;
    std::function<void(Object&, const CallArgument&)> invoke;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index index = typeid(void);
    bool isAbstract = false;
    // Enabled components of this class and its subclasses are kept in a runtime registry
    // (component_registry.h).
    bool tracked = false;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract classes
    // Field walks over an object of exactly this class (base fields included).
    std::function<void(Object&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Object&, nlohmann::json&)> write;
    std::function<void(const Object& from, Object& to, CloneContext*)> copy;
    std::function<std::vector<std::string>()> fieldNames;
    std::vector<MethodInfo> methods;      // own methods; FindMethod walks the bases
    std::vector<std::string> attributes;  // class attributes, e.g. for tools

    bool IsSubclassOf(const TypeInfo& other) const {  // true for the class itself too
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // The nearest tracked class of this one's line (itself included), or nullptr.
    const TypeInfo* TrackedBase() const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t->tracked) return t;
        return nullptr;
    }
    const MethodInfo* FindMethod(std::string_view name) const;
    bool HasAttribute(std::string_view attribute) const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index index);
    // Every registered class, in registration order.
    static const std::vector<const TypeInfo*>& All();
    // Concrete classes deriving from `base` (and `base` itself first when asked and concrete).
    static std::vector<const TypeInfo*> DerivedFrom(const TypeInfo& base, bool includeBase);
    static std::unique_ptr<Object> Create(std::string_view name);

    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

// Builder handed to the ENGINE_REGISTER body.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::None,
                                 [fn](Object& o, const CallArgument&) { (static_cast<T&>(o).*fn)(); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(int)) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::Int,
                                 [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.i); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(float)) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::Float,
                                 [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.f); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(bool)) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::Bool,
                                 [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.b); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(const std::string&)) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::String,
                                 [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.s); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(std::string)) {
        info_.methods.push_back({std::move(name), CallArgument::Kind::String,
                                 [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.s); }});
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*fn)(Object*)) {
        info_.methods.push_back(
            {std::move(name), CallArgument::Kind::Object,
             [fn](Object& o, const CallArgument& a) { (static_cast<T&>(o).*fn)(a.object.Get()); }});
        return *this;
    }
    TypeBuilder& Tracked() {
        info_.tracked = true;
        return *this;
    }
    TypeBuilder& Attribute(std::string attribute) {
        info_.attributes.push_back(std::move(attribute));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace Detail {
template <class T>
TypeInfo& MakeTypeInfo(const char* name);  // defined in reflect.h
}

}  // namespace Engine

// In the class body: declares the class's type identity. `Base` names the parent for Fields chains.
#define ENGINE_OBJECT(Class, BaseClass)                  \
public:                                                  \
    using Base = BaseClass;                              \
    using EngineSelf = Class;                            \
    static const ::Engine::TypeInfo& StaticType();       \
    const ::Engine::TypeInfo& GetType() const override { \
        return Class::StaticType();                      \
    }                                                    \
                                                         \
private:

// In the source file, inside the class's namespace; the braces that follow fill in methods.
// Include "engine/core/reflect.h" in that source file.
#define ENGINE_REGISTER_AS(Class, NameText)                                                              \
    static void EngineReflect_##Class(::Engine::TypeBuilder<Class>& type);                               \
    const ::Engine::TypeInfo& Class::StaticType() {                                                      \
        static const ::Engine::TypeInfo& info = []() -> const ::Engine::TypeInfo& {                      \
            ::Engine::TypeInfo& t = ::Engine::Detail::MakeTypeInfo<Class>(NameText);                     \
            ::Engine::TypeBuilder<Class> builder(t);                                                     \
            EngineReflect_##Class(builder);                                                              \
            return t;                                                                                    \
        }();                                                                                             \
        return info;                                                                                     \
    }                                                                                                    \
    [[maybe_unused]] static const ::Engine::TypeInfo& engineTypeRegistrar_##Class = Class::StaticType(); \
    static void EngineReflect_##Class([[maybe_unused]] ::Engine::TypeBuilder<Class>& type)

#define ENGINE_REGISTER(Class) ENGINE_REGISTER_AS(Class, #Class)
