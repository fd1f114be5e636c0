// Engine objects and the weak handles that refer to them.
//
// Every engine object (scene objects, components, assets) has an instance id that doubles as its hash
// code, a name, and a slot in the process-wide object table. The slot carries a generation that is bumped
// when the object's destruction is carried out, so a `Ref<T>` kept across frames detects a destroyed object
// instead of dereferencing it:
//
//     Ref<Camera> cam = go->GetComponent<Camera>();
//     if (cam) cam->Render();          // live test
//     cam->Render();                   // throws MissingObjectError once the camera is destroyed
//
// Raw pointers returned by engine calls are for immediate use within the current phase; keep a `Ref` for
// anything that must survive to a later phase or frame. A `Ref` to an interface (`Ref<ITouchable>`) works
// the same way, as long as the interface is implemented by an engine object.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

struct TypeInfo;

// Raised by every engine call through a handle whose object is gone (or was never set).
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Stable for the object's life and never reused; 0 is never an id.
    uint32_t GetInstanceID() const { return instanceId_; }
    int GetHashCode() const { return static_cast<int>(instanceId_); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // "name (Class)", the form used in messages.
    virtual std::string ToString() const;
    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();

    // True from the moment destruction is carried out; pending destruction still tests live.
    bool IsDestroyed() const;

    // Destruction is carried out at the end of the current frame phase, or after `delaySeconds` of
    // scaled game time. Destroying something destroyed or already pending is a no-op.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Carries out destruction now. For engine internals and tests; game code uses Destroy.
    static void DestroyImmediate(Object* object);

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

    // Designer fields; each class lists its own after its base's (see type_info.h).
    template <class V>
    void Fields(V&) {}

protected:
    Object();
    explicit Object(std::string name);

    // Carries out the destruction of this object (hooks, children, ownership). The default frees the
    // object's slot; scene objects and components override it.
    virtual void ExecuteDestroy();
    friend class ObjectTable;
    friend class Runtime;
    friend class InMemoryObjects;

private:
    uint32_t instanceId_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool ownsInMemory_ = false;  // in-memory objects go with this one (in_memory_objects.h)
    std::string name_;
};

// The process-wide table of live objects. Slot 0 is the empty handle.
class ObjectTable {
public:
    static bool IsLive(uint32_t slot, uint32_t generation);
    static Object* Get(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

    // Bumps the slot's generation (so every handle to it tests dead) without freeing the memory.
    static void Retire(Object* object);

private:
    friend class Object;
    static void Allocate(Object* object);
    static void Release(Object* object);
};

[[noreturn]] void ThrowMissing(const char* what);

// A weak, generation-checked handle to an engine object (or an interface it implements).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {
        if (other.Get())
            Assign(other.Get());
        else {
            slot_ = other.slot();
            generation_ = other.generation();
        }
    }

    // The object, or nullptr when empty or destroyed.
    T* Get() const { return ObjectTable::IsLive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) ThrowMissing(slot_ ? "The object of this handle has been destroyed" : "The handle is empty");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // True when the handle was never given an object, whatever happened since. This is the weaker null
    // test some callers want: a destroyed object is not empty.
    bool IsEmpty() const { return slot_ == 0; }
    void Reset() { *this = Ref(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return slot_ == other.slot() && generation_ == other.generation();
    }
    bool operator==(const T* other) const {
        return Get() == other && (other != nullptr || IsEmpty() || !Get());
    }

    // Cross-cast to another class or interface of the same object; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        if (T* p = Get()) return Ref<U>(dynamic_cast<U*>(p));
        return Ref<U>();
    }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // The raw pointer last assigned, whatever its liveness. Only for identity comparisons.
    T* UncheckedPointer() const { return ptr_; }

private:
    void Assign(T* object) {
        ptr_ = object;
        if (!object) return;
        const Object* base;
        if constexpr (std::is_base_of_v<Object, T>)
            base = object;
        else
            base = dynamic_cast<const Object*>(object);
        if (!base) ThrowMissing("Ref to a type that is not an engine object");
        slot_ = base->slot();
        generation_ = base->generation();
    }

    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// The toolkit-style null test on a raw pointer: empty, or destroyed.
inline bool IsAlive(const Object* object) {
    return object && !object->IsDestroyed();
}

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& r) const noexcept {
        // In 64 bits first: size_t has 32 in wasm.
        return static_cast<size_t>((static_cast<uint64_t>(r.slot()) << 32) ^ r.generation());
    }
};
