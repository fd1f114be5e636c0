/*
 * Loads the assets of each class once, keeps them in a cache keyed by type, and generates the
 * random id text for named entries. The first EnsureLoaded for a type runs the supplied loader and
 * then Init on each result; later calls return the stored list until a runtime start or stop
 * clears it.
 */
#include "toolkit/override/scriptable_override.h"

#include <cstdio>
#include <random>
#include <unordered_map>

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(ScriptableOverrideBase) {}

namespace {

// The loaded assets belong to the runtime's resource cache, so the lists are dropped with it.
template <class Cache>
std::unordered_map<std::type_index, Cache>& Caches() {
    static std::unordered_map<std::type_index, Cache> caches;
    return caches;
}

}  // namespace

ScriptableOverrideBase::ClassCache& ScriptableOverrideBase::CacheOf(std::type_index type) {
    // A type seen for the first time gets an empty entry here. References to map values survive
    // later insertions, but not ResetCaches.
    return Caches<ClassCache>()[type];
}

void ScriptableOverrideBase::ResetCaches() {
    Caches<ClassCache>().clear();
}

namespace {
[[maybe_unused]] const bool cacheHooks = [] {
    Engine::Runtime::RegisterLifetimeHooks(&ScriptableOverrideBase::ResetCaches,
                                           &ScriptableOverrideBase::ResetCaches);
    return true;
}();
}  // namespace

ScriptableOverrideBase::ClassCache& ScriptableOverrideBase::EnsureLoaded(
    std::type_index type, std::vector<ScriptableOverrideBase*> (*load)()) {
    ClassCache& cache = CacheOf(type);
    if (cache.loaded) return cache;
    // Set before loading, so a nested call for the same type returns at once instead of recursing;
    // during load() it still sees the old, unfilled list.
    cache.loaded = true;
    cache.datas = load();
    // Init may ask for the class's assets again; the list is already in place by then.
    std::vector<ScriptableOverrideBase*> datas = cache.datas;
    for (ScriptableOverrideBase* d : datas) d->Init();
    return cache;
}

std::string NewGuidText() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& c : b) c = static_cast<unsigned char>(byte(generator));
    // Keeps the low four bits and forces the high four to 4: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

}  // namespace StudioWorbel::Tools
