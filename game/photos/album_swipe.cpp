/*
 * Lets the shown photo follow a sideways drag and turns the gallery's page when the drag ends. The
 * begin handler stores the rest position, the drag handler offsets from it, and both the end
 * handler and OnDisable restore it through PutPhotoBack.
 */
#include "game/photos/album_swipe.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "game/photos/galerie.h"

namespace StudioWorbel::WorbelColors {

int AlbumSwipe::TurnFor(Engine::Vec2 from, Engine::Vec2 to, float screenWidth) const {
    const float dx = to.x - from.x, dy = to.y - from.y;
    // With minFraction 0.08 and a width of 1000 the threshold is 80 pixels: a drag of -100 across
    // and 30 down gives 1, while 100 across and 100 down gives 0.
    if (std::fabs(dx) < minFraction * screenWidth || std::fabs(dx) <= std::fabs(dy)) return 0;
    return dx < 0.0f ? 1 : -1;  // the page is pushed to the left to see what comes next
}

void AlbumSwipe::OnBeginDrag(Engine::PointerEventData& /*e*/) {
    // A second begin during a drag would store the displaced position as the rest position.
    if (dragging_) return;
    dragging_ = true;
    if (Engine::RectTransform* p = photo.Get()) photoRest_ = p->transform()->position();
}

void AlbumSwipe::OnDrag(Engine::PointerEventData& e) {
    if (!dragging_) return;
    // Screen-overlay UI lives in screen pixels: the photo moves as far as the finger did.
    if (Engine::RectTransform* p = photo.Get())
        p->transform()->SetPosition(photoRest_ + Engine::Vec3{e.position.x - e.pressPosition.x, 0.0f, 0.0f});
}

void AlbumSwipe::OnEndDrag(Engine::PointerEventData& e) {
    if (!dragging_) return;
    // Done before the early return, so a drag that turns nothing also ends with the photo in
    // place.
    PutPhotoBack();
    const int turn = TurnFor(e.pressPosition, e.position, static_cast<float>(Engine::Screen::width()));
    Galerie* album = galerie.Get();
    if (turn == 0 || !album) return;
    ++turned_;
    if (turn > 0)
        album->Next();
    else
        album->Prev();
}

void AlbumSwipe::OnDisable() {
    if (dragging_) PutPhotoBack();
}

void AlbumSwipe::PutPhotoBack() {
    dragging_ = false;
    if (Engine::RectTransform* p = photo.Get()) p->transform()->SetPosition(photoRest_);
}

ENGINE_REGISTER(AlbumSwipe) {}

}  // namespace StudioWorbel::WorbelColors
