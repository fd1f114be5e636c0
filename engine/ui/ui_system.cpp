// The UI system: the layout pass before the frame's updates, and the overlay that draws the canvases.
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_walk.h"

namespace Engine {
namespace {

class UISystem : public EngineSystem {
public:
    explicit UISystem(Runtime& runtime) : runtime_(runtime) {}

    void OnFrameBegin() override {
        Hook();
        // Ray casts in this frame's updates see the layout of what was built so far.
        Canvas::ForceUpdateCanvases();
    }
    void OnShutdown() override {
        if (RenderSystem* rs = runtime_.GetSystem<RenderSystem>(); rs && overlay_ >= 0)
            rs->Unregister(overlay_);
        overlay_ = -1;
    }

private:
    void Hook() {
        if (overlay_ >= 0) return;
        RenderSystem* rs = runtime_.GetSystem<RenderSystem>();
        if (!rs) return;
        overlay_ = rs->RegisterOverlay(0, [](int width, int height) {
            Canvas::ForceUpdateCanvases();
            DrawUIQuads(CollectUIQuads(), width, height);
        });
    }
    Runtime& runtime_;
    int overlay_ = -1;
};

const bool kRegistered = [] {
    Runtime::RegisterSystemFactory(400, [](Runtime& r) { return std::make_unique<UISystem>(r); });
    return true;
}();

}  // namespace

std::vector<UIQuad> CollectUIQuads() {
    std::vector<UIQuad> quads;
    for (Graphic* g : GraphicsInDrawOrder()) g->Populate(quads);
    return quads;
}

}  // namespace Engine
