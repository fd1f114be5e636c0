/*
 * Lets animation clip events fire a component's selectors, all in list order or one by index.
 */
#include "toolkit/players/animation_event.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

void AnimationEvent::FireAll() {
    for (size_t i = 0; i < onAnimationEvent.size(); ++i) onAnimationEvent[i].Fire();
}

void AnimationEvent::FireEvent(int index) {
    // An empty list would make `last` -1 and the clamp bounds invalid. With three entries, 7 fires
    // index 2.
    if (onAnimationEvent.empty()) return;
    const int last = static_cast<int>(onAnimationEvent.size()) - 1;
    onAnimationEvent[static_cast<size_t>(std::clamp(index, 0, last))].Fire();
}

ENGINE_REGISTER(AnimationEvent) {
    type.Method("FireAll", &AnimationEvent::FireAll);
    type.Method("FireEvent", &AnimationEvent::FireEvent);
}

}  // namespace StudioWorbel::Tools
