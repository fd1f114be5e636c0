// The toolkit curtain's states and the argument of its event.
//
// A scene load raises PreClosing, Closing, Closed, PreLoading (once every scene loaded before it is gone),
// Loading, Loaded, PreOpening, Opening, Open; a close-act-open sequence the same without PreLoading and
// Loading. The values are stored in data (CinematicEvent's `stateTransition`) and must not change.
#pragma once

#include <cstdint>

namespace StudioWorbel::Tools {

enum class TransitionState : int32_t {
    Closed = 0,
    Closing = 1,
    Loaded = 2,
    Open = 3,
    Opening = 4,
    PreOpening = 5,
    PreClosing = 6,
    PreLoading = 7,
    Loading = 8,
};

struct TransitionEvent {
    TransitionState state = TransitionState::Closed;
};

}  // namespace StudioWorbel::Tools
