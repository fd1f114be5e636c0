/*
 * Turns the calls without an id or index into calls on single containers, which the derived class
 * carries out. Play picks by mode, while Pause, Resume and Abort walk the container ids.
 */
#include "toolkit/players/controller.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"

namespace StudioWorbel::Tools {

void Controller::Play() {
    const int count = NumResources();
    // Leaving early keeps the modulo from dividing by zero and the clamp bounds in order.
    if (count == 0) return;
    switch (playMode) {
        case Mode::Random:
            Play(Engine::Random::Range(0, count));
            break;
        case Mode::Loop:
            // Adding count before the second modulo brings a negative position into range: -3 with
            // four containers gives -2, then 2.
            positionPlay = ((positionPlay + 1) % count + count) % count;
            Play(positionPlay);
            break;
        case Mode::Position:
            Play(std::clamp(positionPlay, 0, count - 1));
            break;
        case Mode::All:
            for (int i = 0; i < count; ++i) Play(i);
            break;
        default:
            break;
    }
}

void Controller::Pause() {
    for (int i = 0; i < NumResources(); ++i) Pause(ResourceId(i));
}

void Controller::Resume() {
    for (int i = 0; i < NumResources(); ++i) Resume(ResourceId(i));
}

void Controller::Abort() {
    for (int i = 0; i < NumResources(); ++i) Abort(ResourceId(i));
}

void Controller::SetIndex(int newIndex) {
    // The inner max keeps the upper bound at 0 when there are no containers.
    positionPlay = std::clamp(newIndex, 0, std::max(0, NumResources() - 1));
}

ENGINE_REGISTER(Controller) {
    type.Method("Play", static_cast<void (Controller::*)()>(&Controller::Play));
    type.Method("PlayAt", static_cast<void (Controller::*)(int)>(&Controller::Play));
    type.Method("Pause", static_cast<void (Controller::*)()>(&Controller::Pause));
    type.Method("Resume", static_cast<void (Controller::*)()>(&Controller::Resume));
    type.Method("Abort", static_cast<void (Controller::*)()>(&Controller::Abort));
    type.Method("SetIndex", &Controller::SetIndex);
}

}  // namespace StudioWorbel::Tools
