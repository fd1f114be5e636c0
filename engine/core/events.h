// Events: multicast delegates for code, and editor-bound event lists for designers.
//
// `Event<Args...>` keeps subscriptions in order. Adding appends (the same subscriber may be added twice);
// removing takes out the last occurrence of that subscriber; invocation walks a snapshot taken at the call,
// so changes during the walk apply to the next call. A subscriber's identity is its target object and
// member function (Delegate::Bind), or an explicit key for a free callable.
//
//     onRelease.Add(Delegate<void(const PointerData&)>::Bind(this, &Part::OnRelease));
//     onRelease.Remove(Delegate<void(const PointerData&)>::Bind(this, &Part::OnRelease));
//     onRelease.Invoke(data);            // the first exception propagates
//     onRelease.InvokeGuarded(data);     // a failing subscriber is dropped and the walk goes on
//
// A delegate bound to an engine object calls through a weak handle, so calling one whose object is
// destroyed raises MissingObjectError (and InvokeGuarded drops it).
//
// `EventList` is the designer's list of calls, read from data files:
//     "onClick": [ { "target": "#menu", "component": "MenuFoldUnfold", "method": "TurnLeft", "int": 1 } ]
// with the argument under one of "int", "float", "bool", "string" or "object". Code can add listeners.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    // A free callable with an explicit identity key.
    Delegate(const void* key, std::function<R(Args...)> fn) : key_(key), fn_(std::move(fn)) {}

    template <class T>
    static Delegate Bind(T* target, R (T::*method)(Args...)) {
        Delegate d;
        d.key_ = IdentityOf(target);
        static_assert(sizeof(method) <= sizeof(d.method_));
        std::memcpy(d.method_, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>) {
            if (dynamic_cast<const Object*>(target)) {
                Ref<T> ref(target);
                d.fn_ = [ref, method](Args... args) -> R { return (ref.operator->()->*method)(args...); };
                return d;
            }
        }
        d.fn_ = [target, method](Args... args) -> R { return (target->*method)(args...); };
        return d;
    }

    R operator()(Args... args) const { return fn_(args...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool SameAs(const Delegate& other) const {
        return key_ == other.key_ && std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }
    const void* key() const { return key_; }

private:
    template <class T>
    static const void* IdentityOf(T* target) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(target);
        else
            return target;
    }
    const void* key_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    std::function<R(Args...)> fn_;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
    // A free callable; its identity is the returned key's address (keep the key to remove it).
    void Add(const void* key, std::function<void(Args...)> fn) { handlers_.emplace_back(key, std::move(fn)); }
    bool Remove(const Handler& handler) {
        for (size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i].SameAs(handler)) {
                handlers_.erase(handlers_.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    }
    bool RemoveKey(const void* key) {
        for (size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i].key() == key) {
                handlers_.erase(handlers_.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    }
    bool Contains(const Handler& handler) const {
        for (const Handler& h : handlers_)
            if (h.SameAs(handler)) return true;
        return false;
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    void Invoke(Args... args) {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }
    // Each subscriber on its own: one that throws is logged, removed (its last occurrence) and skipped.
    void InvokeGuarded(Args... args) {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) {
            try {
                h(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("Event subscriber failed and was removed: ") + e.what());
                Remove(h);
            }
        }
    }

private:
    std::vector<Handler> handlers_;
};

// One designer-bound call.
struct EventCall {
    Ref<Object> target;     // a scene object or a component
    std::string component;  // class name of the component to call on, when target is a scene object
    std::string method;
    CallArgument argument;
};

class EventList {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // Designer calls in order, then listeners. A call that fails is logged and the rest still run.
    void Invoke() const;
    // A call's target and operation, or nullptr when they cannot be found.
    static Object* ResolveTarget(const EventCall& call, const MethodInfo** method);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace Engine
