/*
 * Connects a stamp in the scene to the shared AdsDownloader, which holds the ready flag, the
 * sprite and the panel. Loading does nothing once the downloader is ready, and displaying does
 * nothing before that. Every method looks the downloader up again and tolerates its absence.
 */
#include "toolkit/ads/ads_stamp.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "toolkit/ads/ads_downloader.h"
#include "toolkit/popup/parental_request.h"

namespace StudioWorbel::Ads {

void AdsStamp::OnCreate() {
    if (removeAtCreation) Engine::Object::Destroy(gameObject());
}

bool AdsStamp::Ready() {
    const AdsDownloader* downloader = AdsDownloader::Instance();
    return downloader && downloader->isReady;
}

void AdsStamp::LoadAdsPanel() {
    if (Ready()) return;
    // The task is started on the downloader, so it does not depend on this component staying
    // alive.
    if (AdsDownloader* downloader = AdsDownloader::Instance())
        downloader->StartTask(downloader->DownloadManifest());
}

void AdsStamp::DisplayAdsPanel() {
    if (!Ready()) return;
    if (parentalControl)
        Tools::AskParentsThen(this, &AdsStamp::OnControlPass);
    else
        OnControlPass(true);
}

// Both routes of DisplayAdsPanel end here; a refused parental check leaves the panel closed.
void AdsStamp::OnControlPass(bool pass) {
    if (!pass) return;
    if (AdsDownloader* downloader = AdsDownloader::Instance()) downloader->Display();
}

Engine::Task AdsStamp::MarkAsReadyWhenPossible() {
    const auto ready = [] { return Ready(); };
    const Engine::WaitUntil whenReady(ready);
    co_await whenReady;
    SetAsReady();
}

// The image or the downloader may be absent when the wait ends. The sprite is set before the image
// is enabled, so the image is not switched on with its old content.
void AdsStamp::SetAsReady() {
    Engine::Image* image = _stampImage.Get();
    const AdsDownloader* downloader = AdsDownloader::Instance();
    if (!image || !downloader) return;
    image->sprite = downloader->stampSprite;
    image->SetEnabled(true);
}

ENGINE_REGISTER(AdsStamp) {
    type.Method("LoadAdsPanel", &AdsStamp::LoadAdsPanel);
    type.Method("DisplayAdsPanel", &AdsStamp::DisplayAdsPanel);
}

}  // namespace StudioWorbel::Ads
