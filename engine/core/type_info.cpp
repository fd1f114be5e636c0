/*
 * Holds the process-wide table of types and answers lookups by name, C++ type and base class.
 * Registration code passes each TypeInfo to Add, which takes ownership and indexes it; entries are
 * not removed, so returned pointers stay usable while the registry lives. Create goes through the
 * same name lookup.
 */
#include "engine/core/type_info.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace Engine {
namespace {
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> owned;
    std::vector<const TypeInfo*> all;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byIndex;
};
// Built on first use, so registrars running during static initialisation find it ready whatever
// the order of source files.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

// Searches from the class upwards, so a derived method hides a base method of the same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// Looks at this class only; attributes of bases are not inherited.
bool TypeInfo::HasAttribute(std::string_view attribute) const {
    for (const std::string& a : attributes)
        if (a == attribute) return true;
    return false;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = Reg();
    TypeInfo& ref = *info;
    // On a clash the first type keeps the name, while the later one is still reachable by type
    // index and through All.
    if (r.byName.count(ref.name))
        Log::Error("Type registered twice under the name \"" + ref.name + "\"");
    else
        r.byName[ref.name] = &ref;
    r.byIndex[ref.index] = &ref;
    r.all.push_back(&ref);
    // Moving the pointer leaves the TypeInfo where it is, so ref and the indexed pointers remain
    // valid.
    r.owned.push_back(std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Reg().byName.find(std::string(name));
    return it == Reg().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index index) {
    auto it = Reg().byIndex.find(index);
    return it == Reg().byIndex.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return Reg().all;
}

std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base, bool includeBase) {
    std::vector<const TypeInfo*> out;
    if (includeBase && !base.isAbstract) out.push_back(&base);
    // IsSubclassOf is true for the class itself, so base is skipped here to avoid listing it
    // twice.
    for (const TypeInfo* t : Reg().all)
        if (t != &base && !t->isAbstract && t->IsSubclassOf(base)) out.push_back(t);
    return out;
}

std::unique_ptr<Object> TypeRegistry::Create(std::string_view name) {
    const TypeInfo* t = Find(name);
    // Abstract classes have an empty create, so they give nullptr just as unknown names do.
    if (!t || !t->create) return nullptr;
    return t->create();
}

}  // namespace Engine
