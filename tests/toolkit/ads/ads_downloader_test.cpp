// The promotion download against a loopback server: first download, an unchanged manifest with a file
// missing, a changed manifest, offline with a cache, hostile answers, a failed write, one refresh at a
// time, the video poll, and the stamp.
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/platform/hash128.h"
#include "engine/platform/url_opener.h"
#include "toolkit/ads/ads_stamp.h"
#include "toolkit/ads/promotion_fixture.h"

using namespace PromotionTest;
using StudioWorbel::Ads::AdsDownloader;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up in a test as a
// content mismatch rather than an exception.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Promotion : public PromotionServer {};

TEST_F(Promotion, FirstDownloadStoresEverythingAndFillsThePanelWithoutThisAppsGroup) {
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    ASSERT_TRUE(d->isReady);

    const std::string text = Good();
    EXPECT_EQ(Engine::StoredSettings::GetString("PreviousManifestHash"),
              Engine::Hash128::Compute(text).ToString());
    EXPECT_EQ(Read(Cache() / "manifest.json"), text);
    EXPECT_TRUE(fs::is_regular_file(Cache() / "Stamp" / "stamp.png"));
    // The cache holds an icon for each of the seven groups, this app's own included; its own is
    // left out only when the slots are filled.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "button_image_" + std::to_string(i) + (i == 5 ? ".jpeg" : ".png");
        EXPECT_TRUE(fs::is_regular_file(Cache() / "Buttons" / name)) << name;
    }
    // ".jpeg" (its query dropped) is stored as JPEG, the others as PNG.
    EXPECT_EQ(Read(Cache() / "Buttons" / "button_image_5.jpeg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(Read(Cache() / "Buttons" / "button_image_4.png").substr(1, 3), "PNG");
    EXPECT_EQ(Read(Cache() / "Videos" / "video1.mp4"), "video bytes of v1.mp4");

    // This app is group 2: the slots show apps 0, 1, 3, 4, 5, 6 and slot 2 opens app 3.
    EXPECT_EQ(d->indexOfIdentifier(), 2);
    EXPECT_EQ(d->slotLinks(),
              (std::vector<std::string>{"https://store.example/app0", "https://store.example/app1",
                                        "https://store.example/app3", "https://store.example/app4",
                                        "https://store.example/app5", "https://store.example/app6"}));
    ASSERT_EQ(d->buttonsTextures().size(), 7u);
    // Width 5 is absent because app 2 is this app: texture 2 takes the icon of app 3, 3 + 3 = 6
    // wide. Six slots use textures 0 to 5, so texture 6 receives no icon and is 2 wide.
    const int widths[] = {3, 4, 6, 7, 8, 9, 2};  // icon i is i + 3 wide; the last one stays blank
    for (size_t t = 0; t < 7; ++t) EXPECT_EQ(d->buttonsTextures()[t]->width(), widths[t]) << "texture " << t;
    auto* slot2 = d->app_Icons[2]->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Image>();
    ASSERT_TRUE(slot2->sprite);
    EXPECT_EQ(slot2->sprite->texture.Get(), d->buttonsTextures()[2].Get());
    EXPECT_EQ(d->videoLink(), "https://store.example/app0");
    EXPECT_EQ(fs::path(d->videoURL()), Cache() / "Videos" / "video0.mp4");
    ASSERT_TRUE(d->stampSprite);
    EXPECT_EQ(d->stampSprite->pivot, (Engine::Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(OutsideCache().empty());
}

TEST_F(Promotion, AnUnchangedManifestFetchesOnlyWhatIsMissing) {
    Refresh(MakeDownloader());
    // NewRun zeroes the request counts and replaces the runtime, while the server and the data
    // folder live on. The counts below are therefore those of the second run, and the first
    // downloader's pointer must not be used again.
    NewRun();
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(d->isReady);
    EXPECT_EQ(AssetRequests(), 0) << "every file was there";

    // The manifest and its hash still match, so the missing file alone has to trigger its
    // download: one asset request, for icon 4.
    fs::remove(Cache() / "Buttons" / "button_image_4.png");
    NewRun();
    d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(d->isReady);
    EXPECT_EQ(AssetRequests(), 1);
    EXPECT_EQ(Requests("/img/icon4.png"), 1);
    EXPECT_TRUE(fs::is_regular_file(Cache() / "Buttons" / "button_image_4.png"));
}

TEST_F(Promotion, AChangedManifestRebuildsTheCache) {
    Refresh(MakeDownloader());
    // No manifest names this file. Its absence later shows that the old cache was replaced, not
    // merely written over.
    std::ofstream(Cache() / "Buttons" / "left_over.png") << "old";
    // The variant changes the note text and nothing else. The asset addresses stay the same, yet a
    // different manifest text is enough for all ten files to be fetched again.
    SetManifest(Good("changed"));
    NewRun();
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(d->isReady);
    EXPECT_FALSE(fs::exists(Cache() / "Buttons" / "left_over.png"));
    EXPECT_EQ(Read(Cache() / "manifest.json"), Good("changed"));
    EXPECT_EQ(Engine::StoredSettings::GetString("PreviousManifestHash"),
              Engine::Hash128::Compute(Good("changed")).ToString());
    EXPECT_EQ(AssetRequests(), 10);  // stamp, seven icons, two videos
}

// A changed manifest whose files cannot all be stored is dropped whole: the working cache, its manifest and
// its hash stay, the panel is filled from them, no staging folder is left, and online or offline the next
// run still has the good content.
TEST_F(Promotion, AChangedManifestWhoseFilesFailKeepsTheWorkingCache) {
    Refresh(MakeDownloader());
    const auto before = Snapshot(Cache());
    const std::string hash = Engine::StoredSettings::GetString("PreviousManifestHash");
    // Swaps the address of icon 0 in a changed manifest. The address has to occur in the text:
    // with npos, replace would throw.
    auto withIcon = [&](const std::string& image) {
        std::string text = Good("changed");
        const std::string first = Url("/img/icon0.png");
        return text.replace(text.find(first), first.size(), image);
    };
    struct Case {
        const char* what;
        std::string manifest;
    };
    // The server has no handler below /none, which gives a 404, while /vid answers 200 with text
    // bytes. One fails as a request, the other only when the content is looked at.
    const Case cases[] = {
        {"an icon that 404s", withIcon(Url("/none/icon0.png"))},
        {"an icon that is no image", withIcon(Url("/vid/icon0.png"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetManifest(c.manifest);
        NewRun();
        log.Clear();
        AdsDownloader* d = MakeDownloader();
        Refresh(d);
        EXPECT_EQ(Snapshot(Cache()), before);
        EXPECT_EQ(Engine::StoredSettings::GetString("PreviousManifestHash"), hash);
        ASSERT_TRUE(d->isReady) << "filled from the kept cache";
        ASSERT_EQ(d->slotLinks().size(), 6u);
        EXPECT_EQ(d->slotLinks()[0], "https://store.example/app0");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "of the new manifest could not be stored"));
        EXPECT_TRUE(OutsideCache().empty()) << "no staging folder left";
    }
    NewRun();
    server.stop();
    thread.join();
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(d->isReady) << "offline too";
    EXPECT_EQ(Snapshot(Cache()), before);
}

// The cached manifest is read with a small limit; a huge one or a FIFO in its place is refused at once.
TEST_F(Promotion, ACachedManifestThatIsTooLargeOrNoFileIsRefused) {
    Refresh(MakeDownloader());
    NewRun();
    server.stop();
    thread.join();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* warning;
    };
    const fs::path file = Cache() / "manifest.json";
    const std::string good = Read(file);
    // Trailing spaces keep the JSON valid, so the first case can fail on size alone: 1048576
    // spaces plus the manifest itself are over the limit. In the second, the old file goes first
    // because mkfifo fails on an existing path; opening a FIFO for reading would normally block
    // until a writer came, so its type has to be known before it is read.
    const Case cases[] = {
        {"over a megabyte", [&] { std::ofstream(file) << good << std::string(1u << 20, ' '); },
         "the cached manifest is larger than the 1048576 bytes"},
        {"a FIFO", [&] { fs::remove(file), ::mkfifo(file.c_str(), 0600); },
         "the cached manifest is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        NewRun();
        log.Clear();
        AdsDownloader* d = MakeDownloader();
        Refresh(d);
        EXPECT_FALSE(d->isReady);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning));
    }
}

TEST_F(Promotion, OfflineTheCachedManifestIsUsed) {
    Refresh(MakeDownloader());
    const auto before = Snapshot(Cache());
    NewRun();  // first: it closes the kept-alive connections, so the server stops at once
    server.stop();
    thread.join();
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(d->isReady);
    EXPECT_TRUE(log.Contains("error downloading manifest : "));
    EXPECT_EQ(Snapshot(Cache()), before);
    EXPECT_EQ(d->slotLinks().size(), 6u);
}

// Answers that are not a usable manifest: the cache and the stored hash stay as they were, the cached
// manifest is used, nothing is written outside the cache, and the game goes on.
TEST_F(Promotion, HostileAnswersLeaveTheCacheIntact) {
    Refresh(MakeDownloader());
    const auto before = Snapshot(Cache());
    const std::string hash = Engine::StoredSettings::GetString("PreviousManifestHash");
    const std::string good = Good();
    // Balanced brackets, 200000 levels deep: the JSON is well-formed, so a parser that recurses
    // per level could exhaust its stack instead of reporting a syntax error.
    std::string deep(200000, '[');
    deep = R"({"stamp": )" + deep + std::string(200000, ']') + "}";
    auto withImage = [&](const std::string& image) {
        std::string text = good;
        const std::string first = Url("/img/icon0.png");
        return text.replace(text.find(first), first.size(), image);
    };
    auto withLink = [&](const std::string& link) {
        std::string text = good;
        const std::string first = "https://store.example/app1";
        return text.replace(text.find(first), first.size(), link);
    };
    std::string fewer = good;
    // Cuts from the comma before button 6 up to the bracket that closes the buttons list. Six
    // buttons remain while the downloader has seven identifier groups, so buttons and groups no
    // longer pair up.
    fewer = fewer.replace(fewer.find(R"(,{"image": ")" + Url("/img/icon6.png")),
                          fewer.find("]", fewer.find(Url("/img/icon6.png"))) -
                              fewer.find(R"(,{"image": ")" + Url("/img/icon6.png")),
                          "");
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // In the 10 MB body the manifest is followed by 10485760 spaces; it is still valid JSON, so
    // its size is what has to get it refused.
    const std::vector<Case> cases = {
        {"a login page with status 200", "<html><body>Please log in</body></html>", 200},
        {"truncated JSON", good.substr(0, good.size() / 2), 200},
        {"deep nesting", deep, 200},
        {"a 10 MB body", good + std::string(10u << 20, ' '), 200},
        {"valid JSON lacking the members", R"({"hello": "world"})", 200},
        {"a server error", "oops", 500},
        {"an empty body", "", 200},
        {"a file: image", withImage("file:///etc/passwd"), 200},
        {"an ftp: image", withImage("ftp://127.0.0.1/icon.png"), 200},
        {"a javascript: link", withLink("javascript:alert(1)"), 200},
        {"an http: link", withLink("http://store.example/app1"), 200},
        {"fewer buttons than groups", fewer, 200},
        {"a button that is not an object", R"({"stamp": "http://a/b.png", "buttons": [1], "videos": []})",
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetManifest(c.body, c.status);
        NewRun();
        log.Clear();
        AdsDownloader* d = MakeDownloader();
        Refresh(d);
        EXPECT_EQ(Snapshot(Cache()), before);
        EXPECT_EQ(Engine::StoredSettings::GetString("PreviousManifestHash"), hash);
        // No asset is requested at all: the manifest is refused before any of its files is
        // fetched, and the cached one has its files in place.
        EXPECT_EQ(AssetRequests(), 0);
        EXPECT_TRUE(d->isReady) << "the cached manifest is used";
        if (!c.body.empty()) {
            EXPECT_TRUE(log.Contains("error downloading manifest : "));
        }
        EXPECT_TRUE(OutsideCache().empty());
    }
}

// Addresses a server controls cannot steer a file name: the last path segment's short alphanumeric
// extension is all that is taken.
TEST_F(Promotion, OddAddressesStillGiveTheHelpersFileNames) {
    std::string text = Good();
    auto swap = [&text](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // The encoded slashes are not separators, so the last segment is the whole of it and gives
    // .png. For icon 1 the query and fragment are dropped, leaving .png rather than .sh or .exe. A
    // percent sign in icon 2's extension and the length of icon 3's leave those two files without
    // one.
    swap(Url("/img/icon0.png"), Url("/img/%2E%2E%2F%2E%2E%2Ftmp%2Ficon0.png"));
    swap(Url("/img/icon1.png"), Url("/img/icon1.png?name=../../x.sh#frag.exe"));
    swap(Url("/img/icon2.png"), Url("/img/icon2.p%2Fng"));
    swap(Url("/img/icon3.png"), Url("/img/icon3.averyverylongextension"));
    SetManifest(text);
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_TRUE(OutsideCache().empty());
    const auto files = Snapshot(Cache());
    for (const char* name : {"Buttons/button_image_0.png", "Buttons/button_image_1.png",
                             "Buttons/button_image_2", "Buttons/button_image_3"})
        EXPECT_EQ(files.count(name), 1u) << name;
    for (const auto& [name, content] : files)
        EXPECT_TRUE(name == "manifest.json" || name.rfind("Stamp/", 0) == 0 ||
                    name.rfind("Buttons/", 0) == 0 || name.rfind("Videos/", 0) == 0)
            << name;
}

TEST_F(Promotion, AFailedWriteIsAFailedDownload) {
    Refresh(MakeDownloader());
    // A plain file in place of the folder makes writes below it fail whatever the user's rights,
    // which removing permissions would not do for root.
    fs::remove_all(Cache() / "Buttons");
    std::ofstream(Cache() / "Buttons") << "not a folder";
    // Taken after the damage, so the snapshot includes the plain file named Buttons and the failed
    // refresh must leave even that alone.
    const auto before = Snapshot(Cache());
    NewRun();
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    EXPECT_FALSE(d->isReady);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error: cannot write"));
    EXPECT_EQ(Snapshot(Cache()), before);  // the manifest and the other files are untouched

    // The refresh has ended, so a later one may try again once the folder is fixed.
    fs::remove(Cache() / "Buttons");
    Refresh(d);
    EXPECT_TRUE(d->isReady);
}

TEST_F(Promotion, OneRefreshAtATime) {
    AdsDownloader* d = MakeDownloader();
    // Both are started before a frame runs. The second must notice the first and end without a
    // request of its own; ten asset requests are one set of files, not two.
    d->StartTask(d->DownloadManifest());
    d->StartTask(d->DownloadManifest());
    Run(d);
    EXPECT_TRUE(d->isReady);
    EXPECT_EQ(Requests("/manifest.json"), 1);
    EXPECT_EQ(AssetRequests(), 10);
    Refresh(d);  // ready: nothing more is asked
    EXPECT_EQ(Requests("/manifest.json"), 1);
}

TEST_F(Promotion, TheVideoPollStopsWhenThePanelHides) {
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    ASSERT_TRUE(d->isReady);
    EXPECT_TRUE(d->Display());
    Frames(3);
    EXPECT_TRUE(d->videoPolling()) << "this build's player never prepares: the panel keeps asking";
    // No frame runs between Hide and the checks, so the polling has to stop within the call
    // itself.
    d->Hide();
    EXPECT_FALSE(d->videoPolling());
    EXPECT_FALSE(d->panel->activeSelf());
}

TEST_F(Promotion, TheSlotLinksOpenOnlyBehindTheParentalCheck) {
    std::vector<std::string> opened;
    // Records addresses instead of opening them. The handler refers to the local vector, so it has
    // to be removed before the vector goes out of scope.
    Engine::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    AdsDownloader* d = MakeDownloader();
    Refresh(d);
    auto* link = d->app_Icons[2]->GetComponent<StudioWorbel::Tools::LaunchLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->link, "https://store.example/app3");
    EXPECT_TRUE(link->useParentalControl);
    EXPECT_EQ(d->videoAdLink->link, "https://store.example/app0");
    // A click alone must open nothing, even after two frames. ControlResult(true) then supplies by
    // hand the answer a passed check would give, and the link opens once.
    link->OnClick();
    Frames(2);
    EXPECT_TRUE(opened.empty()) << "this scene has no parental check to pass";
    link->ControlResult(true);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app3"}));
    Engine::UrlOpener::SetHandler(nullptr);
}

TEST_F(Promotion, TheStampRemovesItselfAtCreationAndOtherwiseOpensThePanel) {
    AdsDownloader* d = MakeDownloader();
    // Held through a Ref because the object dies during the test: the Ref then tests false, where
    // a raw pointer would dangle.
    const Engine::Ref<Engine::GameObject> stampObject = Engine::GameObject::Create("Stamp");
    stampObject->AddComponent<StudioWorbel::Ads::AdsStamp>();
    Frame();
    EXPECT_FALSE(stampObject) << "destroyed";

    Engine::GameObject* kept = Engine::GameObject::Create("KeptStamp");
    // Kept inactive until its fields are set, so that removeAtCreation is already false when the
    // object becomes active. The first stamp, with the default, is gone after one frame.
    kept->SetActive(false);
    auto* stamp = kept->AddComponent<StudioWorbel::Ads::AdsStamp>();
    stamp->removeAtCreation = false;
    stamp->parentalControl = false;
    stamp->_stampImage = kept->AddComponent<Engine::Image>();
    kept->SetActive(true);
    stamp->DisplayAdsPanel();
    EXPECT_FALSE(d->panel->activeSelf()) << "not ready yet";
    // LoadAdsPanel starts the refresh and the second task waits for its result; Run follows the
    // downloader's refreshing state, and one further frame lets the waiting task hand over the
    // sprite.
    stamp->LoadAdsPanel();
    stamp->StartTask(stamp->MarkAsReadyWhenPossible());
    Run(d);
    Frame();
    ASSERT_TRUE(d->isReady);
    EXPECT_EQ(stamp->_stampImage->sprite.Get(), d->stampSprite.Get());
    stamp->DisplayAdsPanel();
    EXPECT_TRUE(d->panel->activeSelf());
}

}  // namespace
