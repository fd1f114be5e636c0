// Rendering a scene headless to a PNG: the engine demo, smoke tests and tools.
//
//   std::string error;
//   bool ok = RenderSceneToPNG("EngineDemo", 10, 1280, 720, "out/demo.png", &error);
//
// Opens a headless display if none is open, loads the scene (from "<assets>/scenes/<name>.json") into the
// current runtime (a fresh one is made when none exists), steps `frames` frames at 1/30 s, then saves the
// final frame (all cameras, overlays included) as an upright PNG, written atomically. Returns false with
// the reason when the scene cannot be loaded or the file cannot be written.
#pragma once

#include <string>

namespace Engine {

bool RenderSceneToPNG(const std::string& sceneName, int frames, int width, int height,
                      const std::string& pngPath, std::string* error = nullptr);

}  // namespace Engine
