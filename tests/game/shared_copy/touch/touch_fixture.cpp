/*
 * Records what the touch manager delivers to a probe and what its queries answer in a frame.
 * Handlers store the record and journal a line before they throw or unsubscribe, so a failed
 * delivery still leaves its trace.
 */
#include "touch_fixture.h"

#include <stdexcept>

#include "engine/core/reflect.h"

namespace TouchTesting {

void TouchProbe::OnPress(const PointerData& pe) {
    subscribedAtPress = static_cast<int>(TouchEventManager::Instance()->OnRelease.Count());
    presses.push_back(pe);
    // Only the address is kept, to compare deliveries; the contents are copied on the line above.
    pressRecords.push_back(&pe);
    Note("press");
    if (throwOnPress) throw std::runtime_error("press failed");
}

void TouchProbe::OnRelease(const PointerData& pe) {
    releases.push_back(pe);
    Note(pe.type == PointerData::TypeEvent::Cancel ? "cancel" : "release");
    if (throwOnRelease) throw std::runtime_error("release failed");
    if (unsubscribeOnRelease) TouchEventManager::Instance()->Unsubscribe(this);
}

void TouchProbe::OnDrag(const PointerData& pe) {
    drags.push_back(pe);
    Note(pe.type == PointerData::TypeEvent::Drag ? "drag" : "stay");
}

char TouchQueryProbe::Letter() {
    const TouchEventManager* m = TouchEventManager::Instance();
    // The first query that holds wins, so down hides drag and up.
    if (m->IsInputDown()) return 'D';
    if (m->IsInputDrag()) return 'G';
    if (m->IsInputUp()) return 'U';
    return '-';
}

ENGINE_REGISTER(TouchProbe) {}
ENGINE_REGISTER(TouchQueryProbe) {}

}  // namespace TouchTesting
