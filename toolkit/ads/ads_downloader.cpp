/*
 * Brings the promotion cache up to date, fills the panel from it and plays the panel's video.
 * DownloadManifest takes the server's manifest through Use or falls back to UseCache; both start
 * one DownloadAsset task per needed file and then WaitAndLoad, which ends in LoadPanel when no
 * file failed. These tasks share two counters, _pendingDownloads for files still under way and
 * _problemWithAssetsCount for files not stored. _refreshing stays set across all of them, so
 * whichever step ends the chain has to clear it. The video runs apart from this, started by
 * Display and stopped by Hide or Deinit.
 */
#include "toolkit/ads/ads_downloader.h"

#include <filesystem>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/net/web_request.h"
#include "engine/platform/files.h"
#include "engine/platform/hash128.h"
#include "engine/platform/settings.h"
#include "engine/render/image_codec.h"
#include "toolkit/ads/ads_cache.h"

namespace StudioWorbel::Ads {

namespace {

namespace Log = Engine::Log;

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

Engine::Texture2D* BlankTexture() {
    // Resources takes over the texture, so the returned pointer does not own it.
    return static_cast<Engine::Texture2D*>(
        Engine::Resources::Adopt(std::make_unique<Engine::Texture2D>(2, 2)));
}

// Decodes a cached image into `texture`; a missing or broken file leaves it as it is.
void LoadInto(Engine::Texture2D* texture, const std::filesystem::path& file) {
    if (!texture || !FileExists(file)) return;
    if (auto bytes = Engine::ReadAllBytes(file)) texture->LoadImage(*bytes);
}

Engine::Sprite* WholeSprite(Engine::Texture2D* texture) {
    return texture ? Engine::Sprite::Create(texture, Engine::Rect(), Engine::Vec2{0.0f, 0.0f}) : nullptr;
}

// The bytes to store for a downloaded image: re-encoded by the extension of its address.
std::vector<uint8_t> Reencode(const std::vector<uint8_t>& body, const std::string& url, std::string& error) {
    Engine::DecodedImage image;
    // Decoding also acts as the check: a body that is no image gives an error here and never
    // reaches the cache.
    if (!Engine::ImageCodec::Decode(body, image, error)) return {};
    // The address decides the format, not the body: PNG data from an address ending in .jpg is
    // stored as JPEG.
    std::vector<uint8_t> bytes =
        IsJpegExtension(UrlExtension(url))
            ? Engine::ImageCodec::EncodeJPG(image.rgba.data(), image.width, image.height, false, 75)
            : Engine::ImageCodec::EncodePNG(image.rgba.data(), image.width, image.height, false);
    if (bytes.empty()) error = "the image could not be encoded";
    return bytes;
}

}  // namespace

void AdsDownloader::Init() {
    PopUpBase::Init();
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AdsDownloader::Deinit() {
    StopVideo();
    PopUpBase::Deinit();
}

void AdsDownloader::Show() {
    Display();
}

bool AdsDownloader::Display() {
    // When the base class declines to display, no video is started behind a hidden panel.
    if (!PopUpBase::Display()) return false;
    SetupVideo();
    return true;
}

void AdsDownloader::Hide() {
    PopUpBase::Hide();
    StopVideo();
}

// ---- refresh ----

Engine::Task AdsDownloader::DownloadManifest() {
    // No wait lies between this test and setting the flag, so a second call in a later frame finds
    // it set.
    if (isReady || _refreshing) co_return;
    _refreshing = true;
    _currentAdsManifest.reset();
    const std::string url = _link + "/manifest.json";
    // A bad address skips the request but still reaches UseCache below, so the panel can be filled
    // from an earlier run.
    if (!IsFetchable(url)) {
        Log::Error("error downloading manifest : the promotion server address \"" + _link +
                   "\" is not an http or https address");
    } else {
        Engine::WebRequest::Options options;
        options.maxBytes = kManifestMaxBytes;
        std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url, options);
        const Engine::WaitUntil answered = Engine::WaitForRequest(request);
        co_await answered;
        // A failed request, an empty body and an unusable manifest all leave _currentAdsManifest
        // empty, which is the signal for UseCache.
        if (!request->succeeded()) {
            Log::Info("error downloading manifest : " + request->error());
        } else if (const std::string text = request->text(); !text.empty()) {
            std::string error;
            if (std::optional<AdsManifest> manifest = ParseManifest(text, appIdentifiers.size(), &error))
                Use(text, *manifest);
            else
                Log::Info("error downloading manifest : not a usable manifest (" + error +
                          "); keeping the cache");
        }
    }
    if (!_currentAdsManifest) UseCache();
    // With a manifest set, WaitAndLoad has been started and clears the flag itself. Without one
    // nothing else would, and later calls would return at once.
    if (!_currentAdsManifest) _refreshing = false;
}

void AdsDownloader::Use(const std::string& text, const AdsManifest& manifest) {
    // The raw text is hashed, so even a change in white space counts as a changed manifest.
    const std::string hash = Engine::Hash128::Compute(text).ToString();
    // The hash alone is not enough: if the cache folder is gone, the full path below also writes
    // manifest.json again, which CheckMissingAssets does not.
    if (Engine::StoredSettings::GetString(StoredHash_Key) == hash && AdsCache::Exists()) {
        _currentAdsManifest = manifest;
        CheckMissingAssets();
        return;
    }
    // A changed manifest is gathered beside the working cache, which stays until every file is stored.
    if (!AdsCache::StartStaging() || !AdsCache::WriteManifest(text, AdsCache::StagingRoot())) {
        Log::Error("Promotion: cannot stage the new manifest in \"" + AdsCache::StagingRoot().string() +
                   "\"; keeping the cache");
        AdsCache::DropStaging();
        return;  // the caller falls back to the cache
    }
    _currentAdsManifest = manifest;
    // A non-empty _stagedHash tells WaitAndLoad that a staging folder is waiting to be swapped in.
    _stagedHash = hash;
    // Both counters are zeroed before the first Fetch raises them, and the waiter starts after the
    // last one; started earlier, it could see zero pending and finish too soon.
    _problemWithAssetsCount = 0;
    _pendingDownloads = 0;
    DownloadAllAssets(AdsCache::StagingRoot());
    StartTask(WaitAndLoad());
}

void AdsDownloader::UseCache() {
    // The hash is stored only after a complete swap, so an empty one means no full cache was
    // recorded.
    if (Engine::StoredSettings::GetString(StoredHash_Key).empty() || !AdsCache::Exists()) return;
    std::string why;
    const std::optional<std::string> text = AdsCache::ReadManifest(&why);
    if (!text) {
        if (!why.empty()) Log::Warning("Promotion: the cached manifest " + why);
        return;
    }
    std::string error;
    // The stored text is checked again because the number of app groups may differ from when it
    // was saved.
    std::optional<AdsManifest> manifest = ParseManifest(*text, appIdentifiers.size(), &error);
    if (!manifest) {
        Log::Warning("Promotion: the cached manifest is not usable (" + error + ")");
        return;
    }
    _currentAdsManifest = std::move(manifest);
    CheckMissingAssets();
}

void AdsDownloader::CheckMissingAssets() {
    _problemWithAssetsCount = 0;
    _pendingDownloads = 0;
    const AdsManifest& m = *_currentAdsManifest;
    auto check = [this](AdsAssetType kind, int index, const std::string& url) {
        AdsCache::EnsureFolder(kind);
        // Only presence is tested, not content. Missing files go straight into the working cache:
        // with two of six absent, both counters start at 2.
        if (!FileExists(AdsCache::AssetPath(kind, index, url))) Fetch(kind, index, url, AdsCache::Root());
    };
    check(AdsAssetType::stamp, 0, m.stamp);
    for (size_t i = 0; i < m.buttons.size(); ++i)
        check(AdsAssetType::button, static_cast<int>(i), m.buttons[i].image);
    for (size_t i = 0; i < m.videos.size(); ++i) check(AdsAssetType::video, static_cast<int>(i), m.videos[i]);
    // Needed even when nothing is missing, since WaitAndLoad then skips the wait and fills the
    // panel.
    StartTask(WaitAndLoad());
}

void AdsDownloader::DownloadAllAssets(const std::filesystem::path& root) {
    const AdsManifest& m = *_currentAdsManifest;
    // Files already in the old cache are fetched again too, because the staging folder starts
    // empty and replaces the cache whole.
    Fetch(AdsAssetType::stamp, 0, m.stamp, root);
    for (size_t i = 0; i < m.buttons.size(); ++i)
        Fetch(AdsAssetType::button, static_cast<int>(i), m.buttons[i].image, root);
    for (size_t i = 0; i < m.videos.size(); ++i)
        Fetch(AdsAssetType::video, static_cast<int>(i), m.videos[i], root);
}

void AdsDownloader::Fetch(AdsAssetType kind, int index, const std::string& url,
                          const std::filesystem::path& root) {
    // Each file counts as a problem until it is written. Six files with one failure end at 0
    // pending and 1 problem.
    ++_problemWithAssetsCount;
    ++_pendingDownloads;
    StartTask(DownloadAsset(kind, url, AdsCache::AssetPath(kind, index, url, root)));
}

// The address and path are taken by value: the task outlives the call, and the manifest holding
// the address may be reset meanwhile.
Engine::Task AdsDownloader::DownloadAsset(AdsAssetType kind, std::string url, std::filesystem::path file) {
    Engine::WebRequest::Options options;
    options.maxBytes = kind == AdsAssetType::video ? kVideoMaxBytes : kImageMaxBytes;
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url, options);
    const Engine::WaitUntil answered = Engine::WaitForRequest(request);
    co_await answered;
    std::string error = request->error();
    if (request->succeeded()) {
        // Declared outside the branch below because `bytes` may point into it until the write is
        // done.
        std::vector<uint8_t> reencoded;
        std::span<const uint8_t> bytes = request->bytes();
        if (kind != AdsAssetType::video) {
            reencoded = Reencode(request->bytes(), url, error);
            bytes = reencoded;
        }
        // After a failed re-encoding nothing is written, so no empty file is left that a later
        // presence test would accept.
        if (error.empty() && !AdsCache::Write(file, bytes)) error = "cannot write \"" + file.string() + "\"";
    }
    // Lowered on success and failure alike; otherwise WaitAndLoad would never wake.
    --_pendingDownloads;
    if (error.empty())
        --_problemWithAssetsCount;
    else
        Log::Error("Error: " + error + ", " + url);
}

Engine::Task AdsDownloader::WaitAndLoad() {
    const auto finished = [this] { return _pendingDownloads <= 0; };
    const Engine::WaitUntil allIn(finished);
    if (_pendingDownloads > 0) co_await allIn;
    // The hash is taken and cleared at once, so the second WaitAndLoad that UseCache may start
    // does not try to swap again.
    const std::string staged = std::exchange(_stagedHash, std::string());
    if (!staged.empty()) {
        // The count is tested first, so an incomplete staging folder is never swapped in.
        if (_problemWithAssetsCount <= 0 && AdsCache::SwapInStaging()) {
            // Stored only once the files it stands for are in place, so the two never disagree.
            Engine::StoredSettings::SetString(StoredHash_Key, staged);
            Engine::StoredSettings::Save();
        } else {
            if (_problemWithAssetsCount > 0)
                Log::Warning("Promotion: " + std::to_string(_problemWithAssetsCount) +
                             " file(s) of the new manifest could not be stored; keeping the cache");
            AdsCache::DropStaging();
            // The manifest is emptied so that the test after UseCache shows whether the old cache
            // took over. If it did, its own WaitAndLoad clears _refreshing.
            _currentAdsManifest.reset();
            UseCache();  // loads the panel from the kept cache, in a wait of its own
            if (!_currentAdsManifest) _refreshing = false;
            co_return;
        }
    }
    // Reached with problems only when filling gaps in the working cache. Files that did arrive
    // stay there, so a later try fetches just the rest.
    if (_problemWithAssetsCount > 0) {
        Log::Warning("Promotion: " + std::to_string(_problemWithAssetsCount) +
                     " file(s) could not be stored; the panel is not ready");
    } else {
        LoadPanel();
    }
    _refreshing = false;
}

// ---- panel ----

void AdsDownloader::LoadPanel() {
    const AdsManifest& m = *_currentAdsManifest;
    const AdsPanelPlan plan = AdsPanelPlan::Make(appIdentifiers, appIdentifier);
    _indexOfIdentifier = plan.ownGroup;

    // As size_t a negative index becomes huge, so one comparison rejects both ends. With one video
    // and plan.video 1, _videoURL stays empty and StartVideo returns at once.
    const auto video = static_cast<size_t>(plan.video);
    _videoURL.clear();
    if (video < m.videos.size()) {
        const std::filesystem::path file =
            AdsCache::AssetPath(AdsAssetType::video, plan.video, m.videos[video]);
        if (FileExists(file)) _videoURL = file.string();
    }
    _videoLink = video < m.buttons.size() ? m.buttons[video].googleLink : "";
    if (Tools::LaunchLink* link = videoAdLink.Get()) link->link = _videoLink;

    _buttonsTextures.clear();
    // Every group gets a blank first, the own group included, so a slot without an icon still has
    // a texture.
    for (int g = 0; g < plan.groups; ++g) _buttonsTextures.emplace_back(BlankTexture());
    for (int g = 0; g < plan.groups; ++g) {
        const int slot = plan.TextureOf(g);
        // The own group has slot -1. With four groups and own group 1, the icons of groups 0, 2
        // and 3 go to slots 0, 1 and 2.
        if (slot < 0 || static_cast<size_t>(g) >= m.buttons.size()) continue;
        LoadInto(_buttonsTextures[static_cast<size_t>(slot)].Get(),
                 AdsCache::AssetPath(AdsAssetType::button, g, m.buttons[static_cast<size_t>(g)].image));
    }

    const std::filesystem::path stampFile = AdsCache::AssetPath(AdsAssetType::stamp, 0, m.stamp);
    if (FileExists(stampFile)) {
        stampTexture = BlankTexture();
        LoadInto(stampTexture.Get(), stampFile);
        stampSprite = WholeSprite(stampTexture.Get());
    }

    // Sized before the loop because FillSlot writes by index; slots without an app keep an empty
    // link.
    _slotLinks.assign(app_Icons.size(), "");
    for (size_t k = 0; k < app_Icons.size(); ++k) FillSlot(k, plan);
    isReady = true;
}

void AdsDownloader::FillSlot(size_t slot, const AdsPanelPlan& plan) {
    const AdsManifest& m = *_currentAdsManifest;
    const auto app = static_cast<size_t>(plan.SlotApp(static_cast<int>(slot)));
    // Recorded before the icon test, so slotLinks() is complete even when a slot's object is gone.
    if (app < m.buttons.size()) _slotLinks[slot] = m.buttons[app].googleLink;
    Engine::GameObject* icon = app_Icons[slot].Get();
    if (!icon) return;
    // The texture table is already compacted, so it is indexed by slot, while the link above needs
    // SlotApp to find its app.
    if (slot < _buttonsTextures.size() && icon->transform()->childCount() > 0)
        if (auto* image = icon->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Image>())
            image->sprite = WholeSprite(_buttonsTextures[slot].Get());
    // Also written when empty, which clears a link the object had before.
    if (auto* link = icon->GetComponent<Tools::LaunchLink>()) link->link = _slotLinks[slot];
}

// ---- video ----

void AdsDownloader::SetupVideo() {
    if (_videoTask.IsRunning()) return;  // one poll at a time
    _videoTask = StartTask(StartVideo());
}

void AdsDownloader::StopVideo() {
    if (_videoTask.IsRunning()) StopTask(_videoTask);
    _videoTask = {};
    // The poll task ends once playback starts, so the player has to be stopped whether or not the
    // task is running.
    if (Engine::VideoPlayer* player = adsVideoPlayer.Get()) player->Stop();
}

Engine::Task AdsDownloader::StartVideo() {
    Engine::VideoPlayer* player = adsVideoPlayer.Get();
    if (!player || !videoScreen || _videoURL.empty()) co_return;
    player->url = _videoURL;
    player->Prepare();
    // The player can be destroyed during a wait, so from here on it is reached through a Ref that
    // is tested after each one.
    const Engine::Ref<Engine::VideoPlayer> watched(player);
    while (watched && !watched->isPrepared()) co_await Engine::WaitForSeconds(1.0f);
    if (!watched || !videoScreen) co_return;
    videoScreen->texture = watched->texture();
    watched->SetFrame(0);
    watched->Play();
}

ENGINE_REGISTER(AdsDownloader) {
    // Data refers to the method by this name, so renaming it breaks those buttons.
    type.Method("Show", &AdsDownloader::Show);
}

}  // namespace StudioWorbel::Ads
