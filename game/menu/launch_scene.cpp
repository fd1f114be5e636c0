/*
 * Exposes to event lists a method that looks up its loader again on each call, so a loader
 * destroyed between presses is skipped.
 */
#include "game/menu/launch_scene.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

void LaunchScene::Launch() {
    if (LoadScene* loader = ls.Get()) loader->Reload();
}

ENGINE_REGISTER(LaunchScene) {
    type.Method("Launch", &LaunchScene::Launch);
}

}  // namespace StudioWorbel::WorbelColors
