// ColouringChanges: the scene's colouring changed (a part started filling, an object was finished).
//
// Parts and objects raise it; whoever keeps the colouring listens (the save's ColouringKeeper, while it is
// enabled), so painting and the sequence do not depend on the save:
//
//     ColouringChanges::changed().Add(Delegate<void()>::Bind(this, &ColouringKeeper::Save));
//     ColouringChanges::Raise();
#pragma once

#include "engine/core/events.h"

namespace StudioWorbel::WorbelColors {

class ColouringChanges {
public:
    static Engine::Event<>& changed();
    // Tells every listener now; one that throws is logged and dropped.
    static void Raise() { changed().InvokeGuarded(); }
};

}  // namespace StudioWorbel::WorbelColors
