// The game's RandomStartAnimation: the toolkit's component (toolkit/trigger/random_start_animation.h)
// under the game's type name, so scenes name it "RandomStartAnimation". Nothing differs here.
#pragma once

#include "toolkit/trigger/random_start_animation.h"

namespace StudioWorbel::WorbelColors {

class RandomStartAnimation : public Tools::RandomStartAnimation {
    ENGINE_OBJECT(RandomStartAnimation, Tools::RandomStartAnimation)
};

}  // namespace StudioWorbel::WorbelColors
