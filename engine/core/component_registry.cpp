#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/component.h"

namespace Engine {

namespace {
// Object ids follow creation order, and so do the ids of one object's components.
bool CreatedBefore(const Component* a, const Component* b) {
    const uint32_t ga = a->gameObject()->GetInstanceID(), gb = b->gameObject()->GetInstanceID();
    return ga != gb ? ga < gb : a->GetInstanceID() < b->GetInstanceID();
}
}  // namespace

void ComponentRegistry::Add(Component* c) {
    if (c->registry_ == this) return;
    // A tombstone at the end hides the newest item: sort rather than search for it.
    if (!items_.empty() && (!items_.back() || !CreatedBefore(items_.back(), c))) ordered_ = false;
    c->registry_ = this;
    c->registryIndex_ = static_cast<int32_t>(items_.size());
    items_.push_back(c);
}

void ComponentRegistry::Remove(Component* c) {
    if (c->registry_ != this) return;
    const auto index = static_cast<size_t>(c->registryIndex_);
    if (index < items_.size() && items_[index] == c) {
        items_[index] = nullptr;
        ++tombstones_;
    }
    c->registry_ = nullptr;
    c->registryIndex_ = -1;
}

const std::vector<Component*>& ComponentRegistry::Items() {
    if (tombstones_ > 0 || !ordered_) Tidy();
    return items_;
}

void ComponentRegistry::Tidy() {
    std::erase(items_, nullptr);
    tombstones_ = 0;
    if (!ordered_) std::sort(items_.begin(), items_.end(), CreatedBefore);
    ordered_ = true;
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->registryIndex_ = static_cast<int32_t>(i);
}

}  // namespace Engine
