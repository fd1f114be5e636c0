/*
 * Owns objects made at run time and frees each one on request, with its owner, or with all the
 * others at the runtime's end. One map holds the owning pointers by address, and a second lists
 * what each owner has. Adopt fills both and flags the owner; Object's teardown checks that flag
 * before it calls FreeOwnedBy.
 */
#include "engine/core/in_memory_objects.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {
struct Entry {
    std::unique_ptr<Object> object;
    const Object* owner = nullptr;
};
struct Store {
    std::unordered_map<const Object*, Entry> objects;
    std::unordered_map<const Object*, std::vector<Object*>> byOwner;
    bool clearing = false;
};
Store& S() {
    static Store s;
    return s;
}

[[maybe_unused]] const bool kHooks = [] {
    Runtime::RegisterLifetimeHooks({}, [] { InMemoryObjects::Clear(); });
    return true;
}();

// Takes the entry out of the store first: freeing an object may free what it owns, re-entering here.
std::unique_ptr<Object> Take(const Object* object) {
    Store& s = S();
    auto it = s.objects.find(object);
    if (it == s.objects.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(it->second.object);
    if (const Object* owner = it->second.owner)
        if (auto o = s.byOwner.find(owner); o != s.byOwner.end()) {
            std::erase(o->second, object);
            if (o->second.empty()) s.byOwner.erase(o);
        }
    s.objects.erase(it);
    return owned;
}
}  // namespace

Object* InMemoryObjects::Adopt(std::unique_ptr<Object> object, Object* owner) {
    Object* raw = object.get();
    Store& s = S();
    s.objects[raw] = Entry{std::move(object), owner};
    if (owner) {
        s.byOwner[owner].push_back(raw);
        // Retire and the destructor call FreeOwnedBy only when this flag is set, so without it the
        // adopted object would outlive its owner.
        owner->ownsInMemory_ = true;
    }
    return raw;
}

void InMemoryObjects::Free(Object* object) {
    std::unique_ptr<Object> owned = Take(object);
    // ExecuteDestroy retires the object before calling Free; on other paths its handles must be
    // made to test dead here, before the destructor runs.
    if (owned && !owned->IsDestroyed()) ObjectTable::Retire(owned.get());
}

void InMemoryObjects::FreeOwnedBy(const Object* owner) {
    Store& s = S();
    auto it = s.byOwner.find(owner);
    if (it == s.byOwner.end()) return;
    // Moved out because each Free can re-enter the store and change byOwner.
    std::vector<Object*> owned = std::move(it->second);
    s.byOwner.erase(it);
    for (Object* o : owned) {
        // With the owner cleared, Take skips the list removed above. An object already freed by an
        // earlier pass is not found.
        if (auto e = s.objects.find(o); e != s.objects.end()) e->second.owner = nullptr;
        Free(o);
    }
}

size_t InMemoryObjects::Count() {
    return S().objects.size();
}

void InMemoryObjects::Clear() {
    Store& s = S();
    if (s.clearing) return;
    s.clearing = true;
    // Moved out first: destructors may look the store up.
    std::unordered_map<const Object*, Entry> all;
    all.swap(s.objects);
    // With both maps empty, a dying owner finds nothing to free, so `all` alone deletes each
    // object.
    s.byOwner.clear();
    all.clear();
    s.clearing = false;
}

}  // namespace Engine
