/*
 * Runs two independent timers from Update(): flashLeft_ counts down to zero, while flyTime_ counts
 * up from zero and is -1 when there is no flight. Fly() stores the flyer's rest position, scale
 * and width, PlaceFlyer() computes every pose from those stored values, and EndFlight() puts
 * position and scale back. The rest pose must therefore be read only while the flyer is at rest.
 */
#include "game/photos/photo_flash.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace StudioWorbel::WorbelColors {

void PhotoFlash::OnCreate() {
    if (Engine::Image* f = flash.Get()) f->gameObject()->SetActive(false);
    if (Engine::RawImage* p = flyer.Get()) p->gameObject()->SetActive(false);
}

void PhotoFlash::Flash() {
    flashLeft_ = std::max(flashSeconds, 0.01f);
    ShowFlash();
}

void PhotoFlash::Fly(Engine::Texture* photo) {
    Engine::RawImage* p = flyer.Get();
    if (!p || !photo) return;
    Engine::Transform* t = p->transform();
    // A flight still running has moved and shrunk the flyer. Without this reset the half-flown
    // pose would be stored below as the rest pose, and the next flight would start from there.
    if (flying()) {
        t->SetPosition(restPosition_);
        t->SetLocalScale(restScale_);
    }
    p->texture = photo;
    p->gameObject()->SetActive(true);
    restPosition_ = t->position();
    restScale_ = t->localScale();
    restWidth_ = p->GetComponent<Engine::RectTransform>()->worldRect().width;
    restKnown_ = true;
    flyTime_ = 0.0f;
    PlaceFlyer(0.0f);
}

void PhotoFlash::Update() {
    const float dt = Engine::Time::unscaledDeltaTime();
    if (flashLeft_ > 0.0f) {
        flashLeft_ = std::max(0.0f, flashLeft_ - dt);
        ShowFlash();
    }
    if (flying()) {
        flyTime_ += dt;
        // A flySeconds of zero or less gives 1 at once, which ends the flight on its first update
        // and avoids the division.
        const float t = flySeconds > 0.0f ? flyTime_ / flySeconds : 1.0f;
        if (t >= 1.0f)
            EndFlight();
        else
            PlaceFlyer(t);
    }
}

void PhotoFlash::OnDisable() {
    flashLeft_ = 0.0f;
    ShowFlash();
    if (flying()) EndFlight();
}

void PhotoFlash::ShowFlash() {
    Engine::Image* f = flash.Get();
    if (!f) return;
    // The share is squared below: halfway through, k is 0.5 and the default alpha of 0.9 has
    // already dropped to 0.225.
    const float k = flashSeconds > 0.0f ? flashLeft_ / flashSeconds : 0.0f;
    f->color.a = flashAlpha * k * k;  // quick to fade, like a real flash
    f->gameObject()->SetActive(flashLeft_ > 0.0f);
}

void PhotoFlash::PlaceFlyer(float t) {
    Engine::RawImage* p = flyer.Get();
    if (!p) return;
    Engine::Transform* tr = p->transform();
    Engine::Vec3 to = restPosition_;
    float shrink = 0.2f;
    if (Engine::RectTransform* goal = target.Get()) {
        const Engine::Rect r = goal->worldRect();
        to = {r.x + r.width * 0.5f, r.y + r.height * 0.5f, restPosition_.z};
        // A target 120 wide and a flyer 600 wide give 0.2. The clamp keeps the photo from growing
        // or shrinking to nothing.
        if (restWidth_ > 0.0f) shrink = std::clamp(r.width / restWidth_, 0.05f, 1.0f);
    }
    const float e = t * t;  // eases in: it leaves slowly and drops into the album
    tr->SetPosition(restPosition_ + (to - restPosition_) * e);
    const float s = 1.0f + (shrink - 1.0f) * e;
    tr->SetLocalScale(restScale_ * s);
}

void PhotoFlash::EndFlight() {
    // Cleared before the flyer is looked up, so flying() turns false even when the flyer is gone.
    flyTime_ = -1.0f;
    Engine::RawImage* p = flyer.Get();
    if (!p) return;
    if (restKnown_) {
        p->transform()->SetPosition(restPosition_);
        p->transform()->SetLocalScale(restScale_);
    }
    p->gameObject()->SetActive(false);
}

ENGINE_REGISTER(PhotoFlash) {}

}  // namespace StudioWorbel::WorbelColors
