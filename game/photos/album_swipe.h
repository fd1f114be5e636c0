// AlbumSwipe, on the open album's panel: a swipe across the album turns its photos, as a child expects
// of a picture book. The shown photo follows the finger sideways while it moves; a swipe to the left of
// at least `minFraction` of the screen's width (and more sideways than up or down) shows the next photo,
// one to the right the previous one, and the photo slides back into place. A shorter or steeper drag
// turns nothing. Swipes that start on a button of the album (the arrows, the bin) count too: the buttons
// take taps, the panel takes drags.
//
//     { "type": "AlbumSwipe", "galerie": "#finalui", "photo": "#photo" }
//
// The free camera leaves drags that start on UI alone (see CameraManned), so the scene behind the album
// does not turn with the photos.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace StudioWorbel::WorbelColors {

class Galerie;

class AlbumSwipe : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
    ENGINE_OBJECT(AlbumSwipe, Engine::Component)
public:
    Engine::Ref<Galerie> galerie;
    Engine::Ref<Engine::RectTransform> photo;  // follows the finger; optional
    float minFraction = 0.08f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("galerie", galerie);
        v("photo", photo);
        v("minFraction", minFraction);
    }

    AlbumSwipe() { SetWantsUpdates(false); }

    // -1 (previous), +1 (next) or 0 for a drag from `from` to `to` on a screen `screenWidth` pixels wide.
    int TurnFor(Engine::Vec2 from, Engine::Vec2 to, float screenWidth) const;
    int turned() const { return turned_; }

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void PutPhotoBack();

    bool dragging_ = false;
    Engine::Vec3 photoRest_;
    int turned_ = 0;
};

}  // namespace StudioWorbel::WorbelColors
