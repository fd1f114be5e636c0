/*
 * Takes a photo in two stages: CharacterPicture() checks that one can be taken and starts
 * TakePictures(), a task that renders at the end of the frame and then waits for the file to be
 * written. _isScreenShootReady links them, being false from the accepted press until the task
 * ends. Both textures are kept between captures and resized on demand. CaptureGuard holds the
 * global and camera state that rendering changes, and its destructor covers each way out of the
 * task.
 */
#include "game/photos/screen_shoot_overview.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/platform/files.h"
#include "engine/platform/guid.h"
#include "engine/render/light.h"
#include "engine/render/screen_capture.h"
#include "game/photos/album.h"
#include "game/photos/galerie.h"
#include "game/photos/photo_flash.h"

namespace StudioWorbel::WorbelColors {

// Puts everything a capture changed back, however the capture ends (including its task being stopped
// with the component or its object).
class CaptureGuard {
public:
    // The guard must be built before the capture changes anything, because the camera's present
    // target and the given anti-aliasing level are what it later puts back. It holds references,
    // not bare pointers to the shooter and camera, since either may be gone by the time the
    // destructor runs.
    CaptureGuard(ScreenShoot_overview& shooter, Engine::Ref<Engine::Camera> camera, int antiAliasing)
        : shooter_(&shooter), camera_(camera), antiAliasing_(antiAliasing) {
        if (Engine::Camera* cam = camera_.Get()) previousTarget_ = cam->targetTexture;
    }
    ~CaptureGuard() {
        RestoreTarget();
        if (ScreenShoot_overview* s = shooter_.Get()) s->_isScreenShootReady = true;
    }
    CaptureGuard(const CaptureGuard&) = delete;
    CaptureGuard& operator=(const CaptureGuard&) = delete;

    void RestoreTarget() {
        // Runs at most once: after the early call in TakePictures() the destructor must not write
        // these old values over settings changed while the file was being saved.
        if (restored_) return;
        restored_ = true;
        Engine::QualitySettings::SetAntiAliasing(antiAliasing_);
        Engine::RenderTexture::SetActive(nullptr);
        if (Engine::Camera* cam = camera_.Get()) cam->targetTexture = previousTarget_;
    }

private:
    Engine::Ref<ScreenShoot_overview> shooter_;
    Engine::Ref<Engine::Camera> camera_;
    Engine::Ref<Engine::RenderTexture> previousTarget_;
    int antiAliasing_;
    bool restored_ = false;
};

ScreenShoot_overview::ScreenShoot_overview() {
    SetWantsUpdates(false);
}
ScreenShoot_overview::~ScreenShoot_overview() = default;

uint32_t ScreenShoot_overview::PhotoCullingMask() {
    // Starts from 31 set bits and clears one: a "UI" layer at index 5 would give 2147483647 - 32 =
    // 2147483615. The range test below keeps a negative index out of the shift, and index 31 needs
    // no clearing.
    uint32_t mask = 2147483647u;  // layers 0 to 30
    const int ui = Engine::LayerMask::NameToLayer("UI");
    if (ui >= 0 && ui < 31) mask &= ~(1u << ui);
    return mask;
}

void ScreenShoot_overview::OnStart() {
    // Until this has run the ready flag is false, so a press of the shutter does nothing.
    FitTextures();
    _isScreenShootReady = true;
}

void ScreenShoot_overview::FitTextures() {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (!_albumTexture) {
        _albumTexture = std::make_unique<Engine::RenderTexture>(w, h, 24);
        _albumTexture->SetName("AlbumTexture");
    } else if (_albumTexture->width() != w || _albumTexture->height() != h) {
        _albumTexture->SetSize(w, h);
    }
    if (!_albumShoot) {
        _albumShoot = std::make_unique<Engine::Texture2D>(w, h);
        _albumShoot->SetName("AlbumShoot");
    } else if (_albumShoot->width() != w || _albumShoot->height() != h) {
        _albumShoot->Reinitialize(w, h);
    }
}

Engine::Camera* ScreenShoot_overview::ChooseCamera() const {
    if (useMainCamera) return Engine::Camera::main();
    Engine::Camera* chosen = nullptr;
    // There is no break, so a later match replaces an earlier one. With no match the result stays
    // null, which CharacterPicture() reports.
    for (const auto& ref : toscreenshoot)
        if (Engine::Camera* cam = ref.Get(); cam && cam->isActiveAndEnabled()) chosen = cam;
    return chosen;
}

void ScreenShoot_overview::CharacterPicture() {
    if (!_isScreenShootReady) return;
    Engine::Camera* cam = ChooseCamera();
    if (!cam) {
        Engine::Log::Error("No camera to take the picture with.");
        return;
    }
    const std::string folder = Galerie::AlbumPath();
    // Only the refusal matters here; the path itself comes from AlbumPath(). These checks stand
    // before the ready flag is cleared, so a refused press leaves the shutter usable.
    if (std::string refused; !Album::Folder(refused)) {
        Engine::Log::Error("Album: " + refused + "; no photo is taken");
        return;
    }
    if (!Engine::EnsureDirectory(folder)) {
        Engine::Log::Error("The photo folder cannot be created: " + folder);
        return;
    }
    // Cleared before the task starts, so a second press cannot start another capture.
    // TakePictures() clears it again because it is public and can be started without coming
    // through here.
    _isScreenShootReady = false;
    StartTask(TakePictures(folder + Engine::Guid::NewGuid().ToString() + ".png", cam, true));
}

Engine::Task ScreenShoot_overview::TakePictures(std::string pathDestination, Engine::Ref<Engine::Camera> cam,
                                                bool updateGalerie) {
    // Lives in the task's own frame, so each co_return below, and the destruction of a suspended
    // task, runs its destructor. The anti-aliasing level is read here, before it is changed.
    CaptureGuard guard(*this, cam, Engine::QualitySettings::antiAliasing());
    _isScreenShootReady = false;
    co_await Engine::EndOfFrame();

    // The camera may have been destroyed while the task was suspended, so the reference is tested
    // again.
    if (!cam) {
        Engine::Log::Error("Photo failed: the camera is gone: " + pathDestination);
        co_return;
    }
    if (!Engine::Display::EnsureContext()) {
        Engine::Log::Error("Photo failed: no display: " + pathDestination);
        co_return;
    }
    cam->cullingMask = PhotoCullingMask();
    // The screen may have changed size since OnStart() or the last photo, so the textures are
    // fitted again just before rendering.
    FitTextures();

    Engine::QualitySettings::SetAntiAliasing(PHOTO_ANTI_ALIASING);
    cam->targetTexture = _albumTexture.get();
    Engine::RenderTexture::SetActive(_albumTexture.get());
    cam->Render();
    // Done here and not left to the destructor, because the wait below can last several frames,
    // and those must be drawn to the camera's usual target.
    guard.RestoreTarget();
    if (PhotoFlash* f = flash.Get()) f->Flash();

    // Read back into _albumShoot once the GPU has drawn it (the frame never waits for that), then
    // encoded and written elsewhere, under a temporary name renamed once complete.
    std::shared_ptr<Engine::PhotoJob> job =
        Engine::ScreenCapture::SaveRenderTexture(*_albumTexture, pathDestination, _albumShoot.get());
    const auto written = [job] { return job->isDone(); };
    Engine::WaitUntil saved(written);  // named: the condition owns a shared_ptr
    co_await saved;
    // Neither the flight nor the gallery is reached on failure; the guard makes the shutter ready
    // again.
    if (!job->succeeded()) {
        Engine::Log::Error("Photo failed: " + job->error());
        co_return;
    }
    Engine::Log::Info("New screenshot at: \n" + pathDestination);
    // Set ahead of the guard's destructor, so the flight and the gallery update below already find
    // the shutter ready.
    _isScreenShootReady = true;
    if (PhotoFlash* f = flash.Get()) f->Fly(_albumShoot.get());
    if (updateGalerie)
        if (Galerie* g = galerie.Get()) StartTask(g->UpdateImage(pathDestination));
}

ENGINE_REGISTER(ScreenShoot_overview) {
    type.Method("CharacterPicture", &ScreenShoot_overview::CharacterPicture);
}

}  // namespace StudioWorbel::WorbelColors
