// ScreenShoot_overview: the shutter of the photo mode.
//
// CharacterPicture() (bound to the shutter button) photographs the scene without its UI: at the end of
// the frame the chosen camera (the main camera, or with `useMainCamera` off the last active and enabled
// one of `toscreenshoot`) renders once, at 2x anti-aliasing, into a render texture of the screen's size at
// that moment; the pixels go to an upright PNG named by a new GUID in the album folder (Galerie), written
// off the main thread under a temporary name and renamed. Only then is "New screenshot at: \n<path>"
// logged and the photo handed to `galerie`.
//
// The photo's culling mask, which stays on the camera afterwards, leaves out the layer named "UI" and
// layer 31 (only layer 31 when no layer is named "UI"). A press while a capture runs is ignored. Every
// way out of a capture (success, failure, the camera or this component going away) restores the
// camera's target texture, the active render texture, the anti-aliasing level and the ready flag; a
// failure logs an error and adds nothing to the gallery.
//
// With a `flash` (PhotoFlash), the screen flashes white the moment the photo is rendered and the saved
// photo flies onto the album button, so a child sees the picture being taken and where it went.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace StudioWorbel::WorbelColors {

class Galerie;
class PhotoFlash;

class ScreenShoot_overview : public Engine::Component {
    ENGINE_OBJECT(ScreenShoot_overview, Engine::Component)
public:
    static constexpr int PHOTO_ANTI_ALIASING = 2;

    // ---- settings ----
    bool useMainCamera = true;
    std::vector<Engine::Ref<Engine::Camera>> toscreenshoot;
    Engine::Ref<Galerie> galerie;
    Engine::Ref<PhotoFlash> flash;

    ScreenShoot_overview();
    ~ScreenShoot_overview() override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("useMainCamera", useMainCamera);
        v("toscreenshoot", toscreenshoot);
        v("galerie", galerie);
        v("flash", flash);
    }

    // 2147483647 without the "UI" layer's bit (bit 31 is never set).
    static uint32_t PhotoCullingMask();

    void CharacterPicture();
    Engine::Task TakePictures(std::string pathDestination, Engine::Ref<Engine::Camera> cam,
                              bool updateGalerie);

    bool isScreenShootReady() const { return _isScreenShootReady; }
    Engine::RenderTexture* albumTexture() const { return _albumTexture.get(); }
    Engine::Texture2D* albumShoot() const { return _albumShoot.get(); }

protected:
    void OnStart() override;

private:
    friend class CaptureGuard;
    // Sizes both textures to the screen, creating them when missing.
    void FitTextures();
    Engine::Camera* ChooseCamera() const;

    std::unique_ptr<Engine::RenderTexture> _albumTexture;
    std::unique_ptr<Engine::Texture2D> _albumShoot;
    bool _isScreenShootReady = false;
};

}  // namespace StudioWorbel::WorbelColors
