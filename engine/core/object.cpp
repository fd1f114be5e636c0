/*
 * Keeps the slot table behind the weak handles and carries out object destruction. Constructors
 * take a slot and copy its generation into the object. Retire raises the slot's generation so
 * existing handles stop matching, and Release empties the slot for reuse when the destructor runs.
 * Destroy defers to the runtime if there is one; otherwise it calls ExecuteDestroy at once, as
 * DestroyImmediate does.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/in_memory_objects.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace Engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 is the empty handle
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
uint32_t g_nextInstanceId = 1;
// Counts occupied slots, so a retired object still counts until its destructor runs.
size_t g_liveCount = 0;
}  // namespace

void ThrowMissing(const char* what) {
    throw MissingObjectError(what);
}

bool ObjectTable::IsLive(uint32_t slot, uint32_t generation) {
    const auto& slots = Slots();
    return slot != 0 && slot < slots.size() && slots[slot].generation == generation && slots[slot].object;
}

Object* ObjectTable::Get(uint32_t slot, uint32_t generation) {
    return IsLive(slot, generation) ? Slots()[slot].object : nullptr;
}

size_t ObjectTable::LiveCount() {
    return g_liveCount;
}

void ObjectTable::Allocate(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    // A reused slot keeps its raised generation: if its first object had generation 1, the next
    // gets 2, and old handles to the first still fail IsLive.
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    object->slot_ = index;
    object->generation_ = slots[index].generation;
    object->instanceId_ = g_nextInstanceId++;
    ++g_liveCount;
}

void ObjectTable::Retire(Object* object) {
    auto& slot = Slots()[object->slot_];
    // A second call for the same object stops here, so the generation rises once per object.
    if (slot.object != object || slot.generation != object->generation_) return;
    ++slot.generation;
    if (object->ownsInMemory_) {
        // Cleared before the call so that the destructor does not free the owned objects again.
        object->ownsInMemory_ = false;
        InMemoryObjects::FreeOwnedBy(object);
    }
}

void ObjectTable::Release(Object* object) {
    auto& slots = Slots();
    if (object->slot_ == 0 || object->slot_ >= slots.size()) return;
    auto& slot = slots[object->slot_];
    if (slot.object != object) return;
    // Only an object deleted without Retire still matches here; its handles must go dead too.
    if (slot.generation == object->generation_) ++slot.generation;
    slot.object = nullptr;
    FreeSlots().push_back(object->slot_);
    --g_liveCount;
}

Object::Object() {
    ObjectTable::Allocate(this);
}
Object::Object(std::string name) : name_(std::move(name)) {
    ObjectTable::Allocate(this);
}
Object::~Object() {
    if (ownsInMemory_) InMemoryObjects::FreeOwnedBy(this);
    ObjectTable::Release(this);
}

bool Object::IsDestroyed() const {
    return !ObjectTable::IsLive(slot_, generation_);
}

std::string Object::ToString() const {
    return name_ + " (" + GetType().name + ")";
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (Runtime* rt = Runtime::TryCurrent())
        rt->ScheduleDestroy(object, delaySeconds);
    else
        object->ExecuteDestroy();
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->ExecuteDestroy();
}

void Object::ExecuteDestroy() {
    ObjectTable::Retire(this);
    InMemoryObjects::Free(this);  // made in memory: nothing else owns it, so it goes now (last use of this)
}

const TypeInfo& Object::StaticType() {
    // The initializer runs once, on the first call, so the type is registered a single time.
    static TypeInfo& info = []() -> TypeInfo& {
        auto t = std::make_unique<TypeInfo>();
        t->name = "Object";
        t->index = typeid(Object);
        t->isAbstract = true;
        return TypeRegistry::Add(std::move(t));
    }();
    return info;
}
const TypeInfo& Object::GetType() const {
    return StaticType();
}

}  // namespace Engine
