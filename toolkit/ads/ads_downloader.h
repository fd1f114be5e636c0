// AdsDownloader: the promotion panel, a pop-up that shows the maker's other apps, and the refresh of its
// cache from the promotion server.
//
//     AdsDownloader::Instance()->StartTask(AdsDownloader::Instance()->DownloadManifest());
//     if (AdsDownloader::Instance()->isReady) AdsDownloader::Instance()->Display();
//
// DownloadManifest (a frame task on the downloader, whose object survives scene loads) fetches `_link` +
// "/manifest.json" and checks it (ads_manifest.h). A manifest whose text hashes (128-bit) to the stored
// "PreviousManifestHash" only has its missing files fetched; a changed one is gathered, with every file,
// in a staging folder beside the "AdsContent" cache (ads_cache.h), which replaces the cache only once
// every file is stored; its hash is stored after that. A changed manifest whose files cannot all be
// stored (an icon that 404s, is too large or is no image) is dropped: the old manifest, files and hash
// stay and the panel is filled from them. Without an answer, or with an answer that is not a usable
// manifest, the cached manifest is used and its missing files fetched; nothing of the cache is deleted
// or overwritten. Icons are stored re-encoded (JPEG
// for ".jpg"/".jpeg" addresses, PNG otherwise), videos as received. A download counts as done only once
// its file is written; a failed one is logged ("Error: <error>, <url>") and leaves the panel not ready
// for this refresh, whose end lets a later call try again. One refresh runs at a time.
//
// Once every file is in, the panel is filled (ads_panel_plan.h): the icons of the other apps' groups into
// the `app_Icons` slots (an image on each slot's first child; a missing file leaves a blank 2 x 2
// texture), each slot's LaunchLink set to its app's `googleLink` (opened behind the parental check), the
// video of the first other app and its store link; then `isReady` is set (once per run).
//
// Display shows the panel and starts the video: the player is prepared and polled once per second until
// it is ready, then shown on `videoScreen` from frame 0. Hiding the panel stops the poll and the player.
// Drawn one layer below the other pop-ups (OffsetCanvas 9).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "toolkit/ads/ads_manifest.h"
#include "toolkit/ads/ads_panel_plan.h"
#include "toolkit/ads/ads_urls.h"
#include "toolkit/popup/launch_link.h"
#include "toolkit/popup/pop_up_base.h"

namespace Engine {
class WebRequest;
}

namespace StudioWorbel::Ads {

class AdsDownloader : public Tools::PopUp<AdsDownloader> {
    ENGINE_OBJECT(AdsDownloader, Tools::PopUp<AdsDownloader>)
public:
    static constexpr const char* StoredHash_Key = "PreviousManifestHash";
    static constexpr size_t kManifestMaxBytes = 1u << 20;
    static constexpr size_t kImageMaxBytes = 16u << 20;
    static constexpr size_t kVideoMaxBytes = 64u << 20;

    // ---- settings ----
    std::string _link = "https://promotion.invalid";  // the promotion server (its data sets the real one)
    std::string appIdentifier;                        // this app's package identifier
    std::vector<std::vector<std::string>> appIdentifiers;  // the app groups, in the manifest's order
    Engine::Ref<Engine::RawImage> videoScreen;
    Engine::Ref<Tools::LaunchLink> videoAdLink;  // tapping the video opens its app's store page
    Engine::Ref<Engine::VideoPlayer> adsVideoPlayer;
    std::vector<Engine::Ref<Engine::GameObject>> app_Icons;  // a LaunchLink each, an image on the first child

    // ---- state ----
    bool isReady = false;
    Engine::Ref<Engine::Texture2D> stampTexture;
    Engine::Ref<Engine::Sprite> stampSprite;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("_link", _link);
        v("appIdentifier", appIdentifier);
        v("appIdentifiers", appIdentifiers);
        v("videoScreen", videoScreen);
        v("videoAdLink", videoAdLink);
        v("adsVideoPlayer", adsVideoPlayer);
        v("app_Icons", app_Icons);
    }

    int OffsetCanvas() const override { return 9; }
    void Init() override;
    void Deinit() override;
    bool Display() override;
    // Display, for buttons in data.
    void Show();
    void Hide() override;

    Engine::Task DownloadManifest();
    void SetupVideo();

    // What the panel was filled with.
    const std::optional<AdsManifest>& currentManifest() const { return _currentAdsManifest; }
    const std::vector<Engine::Ref<Engine::Texture2D>>& buttonsTextures() const { return _buttonsTextures; }
    const std::vector<std::string>& slotLinks() const { return _slotLinks; }
    const std::string& videoLink() const { return _videoLink; }
    const std::string& videoURL() const { return _videoURL; }
    int indexOfIdentifier() const { return _indexOfIdentifier; }
    int problemWithAssetsCount() const { return _problemWithAssetsCount; }
    bool refreshing() const { return _refreshing; }
    bool videoPolling() const { return _videoTask.IsRunning(); }

private:
    void Use(const std::string& text, const AdsManifest& manifest);
    void UseCache();
    void CheckMissingAssets();
    void DownloadAllAssets(const std::filesystem::path& root);
    void Fetch(AdsAssetType kind, int index, const std::string& url, const std::filesystem::path& root);
    Engine::Task DownloadAsset(AdsAssetType kind, std::string url, std::filesystem::path file);
    Engine::Task WaitAndLoad();
    void LoadPanel();
    void FillSlot(size_t slot, const AdsPanelPlan& plan);
    Engine::Task StartVideo();
    void StopVideo();

    std::optional<AdsManifest> _currentAdsManifest;
    int _problemWithAssetsCount = 0;
    int _pendingDownloads = 0;
    int _indexOfIdentifier = -1;
    std::string _videoURL;
    std::string _videoLink;
    std::vector<std::string> _slotLinks;
    std::vector<Engine::Ref<Engine::Texture2D>> _buttonsTextures;
    bool _refreshing = false;
    std::string _stagedHash;  // the hash of the manifest being gathered in the staging folder
    Engine::TaskHandle _videoTask;
};

}  // namespace StudioWorbel::Ads
