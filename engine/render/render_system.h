// RenderSystem: the frame's drawing, as an engine system.
//
// Each frame, in the render phase: every enabled camera draws (by depth) into its target or the frame,
// running the registered passes inside its 3D pass; then the overlays (the UI) draw over the frame, never
// into a camera's own render; then the frame is shown. Camera::Render() runs one camera's draw only, so a
// photo never contains an overlay.
//
// With no display open the system does nothing at all, so logic tests cost nothing; the app or a GL test
// opens one with Display::Open.
//
//   auto* rs = Runtime::Current().GetSystem<RenderSystem>();
//   int id = rs->RegisterPass(100, [](const RenderContext& ctx) { /* GL draws with ctx.view etc. */ });
//   rs->RegisterOverlay(0, [](int width, int height) { /* UI */ });
//   rs->Unregister(id);
//
// Passes run after the opaque 3D objects and before the 2D sprites, in increasing order, with depth
// testing on and the camera's target bound.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/matrix.h"

namespace Engine {

class Camera;
class Renderer;

struct RenderContext {
    Camera* camera = nullptr;
    Mat4 view;
    Mat4 projection;
    int viewportWidth = 0;
    int viewportHeight = 0;
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    int RegisterPass(int order, std::function<void(const RenderContext&)> pass);
    int RegisterOverlay(int order, std::function<void(int width, int height)> overlay);
    void Unregister(int id);

    bool IsHeadless() const;
    bool HasGL() const;
    // Frames drawn by this system (0 while no display is open).
    long framesRendered() const { return frames_; }

    void OnFrameBegin() override;
    void OnRender() override;
    void OnShutdown() override;

    // ---- for Camera::Render ----
    void RenderCamera(Camera& camera);
    // Draws the whole frame now (cameras and overlays) without presenting; for screenshots.
    void RenderFrame();

    // ---- for scene warm-up (scene_warmup.cpp) ----
    // Draws `renderer` once, as a camera would, into a small target of the frame's formats, so that
    // what its first real draw needs (buffers, textures, the compiled shader set-up) exists already.
    // Works on detached and inactive objects; nothing without a GL context.
    static void WarmDraw(Renderer& renderer);

private:
    struct Hook {
        int id;
        int order;
        std::function<void(const RenderContext&)> pass;
        std::function<void(int, int)> overlay;
    };
    std::vector<Hook> passes_, overlays_;
    int nextId_ = 1;
    long frames_ = 0;
    Runtime& runtime_;
};

}  // namespace Engine
