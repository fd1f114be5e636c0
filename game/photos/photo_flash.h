// PhotoFlash: what a child sees when the shutter fires. A white flash over the screen fades out in
// `flashSeconds`, then the new photo, shown by `flyer` at its authored place and size, shrinks and flies
// onto the album button (`target`) in `flySeconds`, easing in, and disappears: the photo visibly goes
// into the album. Both run on unscaled time and hide themselves at the end; a new photo restarts them.
//
//     { "type": "PhotoFlash", "flash": "#flash", "flyer": "#flyer", "target": "#gallerybutton" }
//
// ScreenShoot_overview calls Flash() the moment it renders the photo (the flash is UI, so it is never in
// the picture) and Fly(texture) once the photo is saved.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace StudioWorbel::WorbelColors {

class PhotoFlash : public Engine::Component {
    ENGINE_OBJECT(PhotoFlash, Engine::Component)
public:
    Engine::Ref<Engine::Image> flash;
    Engine::Ref<Engine::RawImage> flyer;
    Engine::Ref<Engine::RectTransform> target;
    float flashSeconds = 0.35f;
    float flySeconds = 0.7f;
    float flashAlpha = 0.9f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("flash", flash);
        v("flyer", flyer);
        v("target", target);
        v("flashSeconds", flashSeconds);
        v("flySeconds", flySeconds);
        v("flashAlpha", flashAlpha);
    }

    void Flash();
    void Fly(Engine::Texture* photo);

    bool flashing() const { return flashLeft_ > 0.0f; }
    bool flying() const { return flyTime_ >= 0.0f; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowFlash();
    void PlaceFlyer(float t);
    void EndFlight();

    float flashLeft_ = 0.0f;
    float flyTime_ = -1.0f;  // seconds into the flight, -1 when none
    Engine::Vec3 restPosition_;
    Engine::Vec3 restScale_{1.0f, 1.0f, 1.0f};
    float restWidth_ = 0.0f;  // on screen, at rest
    bool restKnown_ = false;
};

}  // namespace StudioWorbel::WorbelColors
