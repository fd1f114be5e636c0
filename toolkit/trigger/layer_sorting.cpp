/*
 * Turns a position on one axis into an integer draw-order offset and writes it, with a sorting
 * layer, to the renderers in the hierarchy. OnEnable takes the first offset and has Setup record
 * each renderer's own order in sprites. Compute then reuses that list, so renderers added later
 * are picked up only at the next enable.
 */
#include "toolkit/trigger/layer_sorting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/game_actions.h"

namespace StudioWorbel::Tools {

int LayerSorting::GetSign() const {
    switch (direction) {
        case Direction::LeftToRight:
        case Direction::UpToDown:
        case Direction::FrontToBack:
            return 1;
        case Direction::RightToLeft:
        case Direction::DownToUp:
        case Direction::BackToFront:
            return -1;
    }
    return 0;
}

// The z axis is negated here, so GetSign can stay +1 for FrontToBack: z = 2 gives -2, then an
// offset of -200.
float LayerSorting::GetOrder() const {
    const Engine::Vec3 p = transform()->position();
    switch (direction) {
        case Direction::LeftToRight:
        case Direction::RightToLeft:
            return p.x;
        case Direction::UpToDown:
        case Direction::DownToUp:
            return p.y;
        case Direction::FrontToBack:
        case Direction::BackToFront:
            return -p.z;
    }
    return 0.0f;
}

int LayerSorting::Offset() const {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<float>(GetSign()) * GetOrder() * 100.0f));
}

// Disabling leaves the offset on the renderers, so the remembered order must win. With own order
// 5, enabling at offset 123 shows 128; enabling again at 200 gives 205, not 328.
void LayerSorting::Setup(int offset, const std::vector<Engine::Renderer*>& renderers) {
    // A renderer managed before (the component was enabled earlier) still carries the offset it got
    // then: its own order is the one remembered at that time, not the one it shows now.
    std::vector<SpriteOrderChild> managed;
    for (Engine::Renderer* r : renderers) {
        auto known = std::find_if(sprites.begin(), sprites.end(),
                                  [r](const SpriteOrderChild& s) { return s.renderer.Get() == r; });
        const int own = known != sprites.end() ? known->order : r->sortingOrder;
        managed.push_back({r, own});
        r->sortingOrder = own + offset;
        r->sortingLayerID = sortingLayer.id;
    }
    // Replaced only after the loop, because the lookups above still need the old list.
    sprites = std::move(managed);
}

bool LayerSorting::Compute() {
    const int offset = Offset();
    // Renderers are written only when the rounded offset or the requested layer changes, so moves
    // too small to change the rounding cost no writes.
    if (offset == lastPosition && newLayer == sortingLayer.id) return true;
    sortingLayer.id = newLayer;
    lastPosition = offset;
    for (const SpriteOrderChild& s : sprites)
        if (Engine::Renderer* r = s.renderer.Get()) {
            r->sortingOrder = s.order + lastPosition;
            r->sortingLayerID = sortingLayer.id;
        }
    return true;
}

void LayerSorting::OnEnable() {
    // Drops a layer requested while disabled; sortingLayer holds the one last applied.
    newLayer = sortingLayer.id;
    lastPosition = Offset();
    std::vector<Engine::Renderer*> renderers;
    for (Engine::Renderer* r : GameActions::GetComponentsHierarchy<Engine::Renderer>(gameObject()))
        if (std::find(ignore.begin(), ignore.end(), Engine::Ref<Engine::Renderer>(r)) == ignore.end())
            renderers.push_back(r);
    Setup(lastPosition, renderers);
    if (selfDestructAfterInit)
        Engine::Object::Destroy(this);
    else
        CoroutineHolder::HoldPoolable(Poolable::Bind(this, &LayerSorting::Compute));
}

// The release binds the same object and method as the hold in OnEnable.
void LayerSorting::OnDisable() {
    CoroutineHolder::ReleasePoolable(Poolable::Bind(this, &LayerSorting::Compute));
}

void LayerSorting::OnDestroy() {
    CoroutineHolder::ReleasePoolable(Poolable::Bind(this, &LayerSorting::Compute));
}

ENGINE_REGISTER(LayerSorting) {
    type.Method("SetNewSortingLayer", &LayerSorting::SetNewSortingLayer);
}

}  // namespace StudioWorbel::Tools
