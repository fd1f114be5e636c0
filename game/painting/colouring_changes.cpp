/*
 * One event, built on first use, serves every caller.
 */
#include "game/painting/colouring_changes.h"

namespace StudioWorbel::WorbelColors {

Engine::Event<>& ColouringChanges::changed() {
    static Engine::Event<> event;
    return event;
}

}  // namespace StudioWorbel::WorbelColors
