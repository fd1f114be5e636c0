// A loopback promotion server and a throw-away persistent data folder for the promotion's tests.
//
// The server answers "/manifest.json" with `manifest` (status `manifestStatus`), "/img/<name>" with a
// PNG whose width tells the icons apart (icon i is i + 3 pixels wide) and "/vid/<name>" with raw bytes;
// it counts the requests per path. Good() is a manifest for seven app groups (icon 5 a ".jpeg").
// Run() drives the frame loop until the downloader's refresh has ended (bounded in wall time); NewRun()
// starts a new process run: a fresh runtime and settings reopened from the folder.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform_test_support.h"
#include "engine/platform/settings.h"
#include "engine/render/image_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/ads/ads_downloader.h"

namespace PromotionTest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string Png(int width) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 4 * 4, 200);
    const std::vector<uint8_t> png = Engine::ImageCodec::EncodePNG(rgba.data(), width, 4, false);
    return std::string(png.begin(), png.end());
}

// Every file below `root` with its content, for "nothing changed" checks.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::exists(root, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class PromotionServer : public EngineTest {
protected:
    void SetUp() override {
        folder.emplace();
        EngineTest::SetUp();

        server.Get("/manifest.json", [this](const httplib::Request&, httplib::Response& res) {
            Count("/manifest.json");
            std::lock_guard<std::mutex> lock(mutex);
            res.status = manifestStatus;
            res.set_content(manifest, "application/json");
        });
        server.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            const std::string name = req.matches[1];
            int width = 9;
            if (name.rfind("icon", 0) == 0 && name.size() > 4 && std::isdigit(name[4]))
                width = name[4] - '0' + 3;
            res.set_content(Png(width), "image/png");
        });
        server.Get(R"(/vid/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_content("video bytes of " + std::string(req.matches[1]), "video/mp4");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(server.is_running());
        SetManifest(Good());
    }
    void TearDown() override {
        runtime.reset();
        server.stop();
        if (thread.joinable()) thread.join();
        EngineTest::TearDown();
        folder.reset();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Seven app groups; this app is group 2. Icon 5 is a ".jpeg" address with a query.
    std::string Good(const std::string& variant = "") const {
        std::string buttons;
        for (int i = 0; i < 7; ++i) {
            const std::string image =
                i == 5 ? Url("/img/icon5.jpeg?v=2") : Url("/img/icon" + std::to_string(i) + ".png");
            buttons += std::string(i ? "," : "") + R"({"image": ")" + image +
                       R"(", "googleLink": "https://store.example/app)" + std::to_string(i) +
                       R"(", "appleLink": "", "amazonLink": ""})";
        }
        return R"({"stamp": ")" + Url("/img/stamp.png") + R"(", "buttons": [)" + buttons +
               R"(], "videos": [")" + Url("/vid/v0.mp4") + R"(", ")" + Url("/vid/v1.mp4") +
               R"("], "note": ")" + variant + R"("})";
    }
    void SetManifest(std::string text, int status = 200) {
        std::lock_guard<std::mutex> lock(mutex);
        manifest = std::move(text);
        manifestStatus = status;
    }
    int Requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return requests[path];
    }
    int AssetRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const auto& [path, count] : requests)
            if (path != "/manifest.json") n += count;
        return n;
    }
    void ClearRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        requests.clear();
    }

    // A downloader with a panel and six icon slots (a button and a link each, an image on the first child).
    StudioWorbel::Ads::AdsDownloader* MakeDownloader() {
        Engine::GameObject* root = Engine::GameObject::Create("Promotion");
        root->SetActive(false);
        auto* d = root->AddComponent<StudioWorbel::Ads::AdsDownloader>();
        Engine::GameObject* panel = Engine::GameObject::Create("Panel");
        panel->transform()->SetParent(root->transform());
        d->panel = panel;
        for (int k = 0; k < 6; ++k) {
            Engine::GameObject* slot = Engine::GameObject::Create("Slot" + std::to_string(k));
            slot->transform()->SetParent(panel->transform());
            slot->AddComponent<Engine::Button>();
            slot->AddComponent<StudioWorbel::Tools::LaunchLink>();
            Engine::GameObject* icon = Engine::GameObject::Create("Icon");
            icon->transform()->SetParent(slot->transform());
            icon->AddComponent<Engine::Image>();
            d->app_Icons.emplace_back(slot);
        }
        Engine::GameObject* video = Engine::GameObject::Create("Video");
        video->transform()->SetParent(panel->transform());
        d->videoScreen = video->AddComponent<Engine::RawImage>();
        d->adsVideoPlayer = video->AddComponent<Engine::VideoPlayer>();
        video->AddComponent<Engine::Button>();
        d->videoAdLink = video->AddComponent<StudioWorbel::Tools::LaunchLink>();
        d->_link = Url("");
        d->appIdentifier = "com.example.three";
        d->appIdentifiers = {{"com.example.zero", "com.example.zero.hd"},
                             {"com.example.one"},
                             {"com.example.three"},
                             {"com.example.four"},
                             {"com.example.five"},
                             {"com.example.six"},
                             {"com.example.seven", "com.example.seven.hd"}};
        root->SetActive(true);
        Frame();
        return d;
    }
    // Starts a refresh and runs frames until it has ended.
    void Refresh(StudioWorbel::Ads::AdsDownloader* d) {
        d->StartTask(d->DownloadManifest());
        Run(d);
    }
    void Run(StudioWorbel::Ads::AdsDownloader* d) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (d->refreshing() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(d->refreshing()) << "the refresh did not end";
    }
    void NewRun() {
        runtime.reset();
        Engine::StoredSettings::Close();
        runtime = std::make_unique<Engine::Runtime>();
        ClearRequests();
    }
    fs::path Cache() const { return folder->Path() / "AdsContent"; }
    // Everything in the data folder but the cache and the settings store.
    std::vector<std::string> OutsideCache() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder->Path())) {
            const std::string name = entry.path().filename().string();
            if (name != "AdsContent" && name.rfind("settings.sqlite", 0) != 0) out.push_back(name);
        }
        return out;
    }

    std::optional<PlatformTest::ScopedDataFolder> folder;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string manifest;
    int manifestStatus = 200;
    std::map<std::string, int> requests;

private:
    void Count(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        ++requests[path];
    }
};

}  // namespace PromotionTest
