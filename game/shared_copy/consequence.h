// The game's Consequence: the toolkit's record (toolkit/trigger/consequence.h), under the game's name.
// Nothing differs here: same fields, same Etype values, same Resolve().
#pragma once

#include "toolkit/trigger/consequence.h"

namespace StudioWorbel::WorbelColors {

using Consequence = Tools::Consequence;

}  // namespace StudioWorbel::WorbelColors
