// LayerSorting: the draw order of an object's sprites follows its position along one axis.
//
//     { "type": "LayerSorting", "sortingLayer": { "id": 2 }, "direction": 0, "selfDestructAfterInit": false }
//
// The offset added to each renderer's own draw order is sign x position x 100, rounded to the nearest
// integer (halves to the even one): x for LeftToRight (+) and RightToLeft (-), y for UpToDown (+) and
// DownToUp (-), minus z for FrontToBack (+) and BackToFront (-). When enabled, every renderer of the object
// and its descendants (except `ignore`) gets the offset and the layer; then the component either removes
// itself (`selfDestructAfterInit`) or follows the object once per frame on the toolkit frame-task holder
// until disabled. SetNewSortingLayer moves the renderers to another layer at the next update. A renderer's
// own order is remembered the first time the component manages it, so enabling again never stacks the
// offsets.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "toolkit/layers/layer_mask_shared.h"

namespace StudioWorbel::Tools {

enum class Direction {
    LeftToRight = 0,
    RightToLeft = 1,
    UpToDown = 2,
    DownToUp = 3,
    FrontToBack = 4,
    BackToFront = 5
};

struct SpriteOrderChild {
    Engine::Ref<Engine::Renderer> renderer;
    int order = 0;  // the renderer's own draw order, before any offset

    template <class V>
    void Fields(V& v) {
        v("renderer", renderer);
        v("order", order);
    }
};

class LayerSorting : public Engine::Component {
    ENGINE_OBJECT(LayerSorting, Engine::Component)
public:
    SortingLayerEnum sortingLayer;
    Direction direction = Direction::LeftToRight;
    bool selfDestructAfterInit = false;
    std::vector<Engine::Ref<Engine::Renderer>> ignore;
    int lastPosition = 0;
    std::vector<SpriteOrderChild> sprites;
    int newLayer = 0;

    LayerSorting() { SetWantsUpdates(false); }

    void SetNewSortingLayer(int layer) { newLayer = layer; }
    float GetOrder() const;
    int GetSign() const;
    void Setup(int offset, const std::vector<Engine::Renderer*>& renderers);
    // The per-frame follow; always stays.
    bool Compute();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sortingLayer", sortingLayer);
        v("direction", direction);
        v("selfDestructAfterInit", selfDestructAfterInit);
        v("ignore", ignore);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int Offset() const;
};

}  // namespace StudioWorbel::Tools
