/*
 * Exposes PathViewer's ComputePath to reflection; the call rebuilds the table inside the asset
 * itself, not a copy.
 */
#include "toolkit/curve/path_saved.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(PathSaved) {}
ENGINE_REGISTER(PathViewer) {
    type.Method("ComputePath", &PathViewer::ComputePath);
}

void PathViewer::ComputePath() {
    if (PathSaved* saved = path.Get()) saved->path.ComputePath();
}

}  // namespace StudioWorbel::Tools
