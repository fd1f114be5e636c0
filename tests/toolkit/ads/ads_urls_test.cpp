// The promotion's file names from server addresses, its scheme rules, and the cache deletion guard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "toolkit/ads/ads_cache.h"
#include "toolkit/ads/ads_urls.h"

namespace {

namespace fs = std::filesystem;
using namespace StudioWorbel::Ads;

TEST(AdsUrls, FileNamesTakeOnlyAShortExtensionOfTheLastPathSegment) {
    struct Case {
        const char* url;
        const char* name;
    };
    // The query and fragment are cut first, then the extension is looked for in the last path
    // segment only. So "app.png?file=../../etc/passwd.sh" gives ".png", and "a.png/" gives none
    // because its last segment is empty. A host such as "cdn.example.png" has no path, so its dot
    // does not count. Letter case is kept: ".JPEG" stays ".JPEG".
    const Case cases[] = {
        {"https://cdn.example/icons/app.png", "button_image_3.png"},
        {"https://cdn.example/icons/app.JPEG?v=2#top", "button_image_3.JPEG"},
        {"https://cdn.example/icons/app.png?file=../../etc/passwd.sh", "button_image_3.png"},
        {"https://cdn.example/../../etc/passwd", "button_image_3"},
        {"https://cdn.example/a.png/", "button_image_3"},
        {"https://cdn.example/a.p/ng", "button_image_3"},
        {"https://cdn.example/a.ext/../b", "button_image_3"},
        {"https://cdn.example/a.toolongext", "button_image_3"},
        {"https://cdn.example/a.p%2Fng", "button_image_3"},
        {"https://cdn.example/a.p-g", "button_image_3"},
        {"https://cdn.example/a.", "button_image_3"},
        {"https://cdn.example.png", "button_image_3"},
        {"https://cdn.example/a.b.webp", "button_image_3.webp"},
        {"", "button_image_3"},
    };
    for (const Case& c : cases) EXPECT_EQ(AssetFileName(AdsAssetType::button, 3, c.url), c.name) << c.url;
    // There is a single stamp, so its index does not appear in the name, unlike those of buttons
    // and videos.
    EXPECT_EQ(AssetFileName(AdsAssetType::stamp, 0, "http://a/s.gif"), "stamp.gif");
    EXPECT_EQ(AssetFileName(AdsAssetType::video, 1, "http://a/v.mp4"), "video1.mp4");
    EXPECT_TRUE(IsJpegExtension(".JpG"));
    EXPECT_FALSE(IsJpegExtension(".png"));
}

TEST(AdsUrls, OnlyHttpIsFetchedAndOnlyHttpsOpened) {
    struct Case {
        const char* url;
        bool fetch, open;
    };
    // Plain http may be fetched but not opened. The scheme is compared without regard to case, and
    // a missing host, a missing scheme or white space in the address refuses both uses.
    const Case cases[] = {
        {"https://store.example/app", true, true},
        {"HTTPS://store.example/app", true, true},
        {"http://store.example/app", true, false},
        {"file:///etc/passwd", false, false},
        {"ftp://host/a.png", false, false},
        {"javascript:alert(1)", false, false},
        {"market://details?id=x", false, false},
        {"https:///nohost", false, false},
        {"https://host/a b", false, false},
        {"https://host/a\nb", false, false},
        {"//host/a.png", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFetchable(c.url), c.fetch) << c.url;
        EXPECT_EQ(IsOpenable(c.url), c.open) << c.url;
    }
}

TEST(AdsCacheGuard, DeletesOnlyInsideTheRoot) {
    // The process id keeps test processes running at the same time out of each other's folders;
    // remove_all clears what an earlier run with the same id may have left.
    const fs::path base = fs::temp_directory_path() / ("worbel-ads-guard-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path root = base / "data";
    const fs::path outside = base / "outside";
    fs::create_directories(root / "AdsContent" / "Buttons");
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(root / "AdsContent" / "Buttons" / "a.png") << "a";

    EXPECT_FALSE(AdsCache::DeleteInside(root, root)) << "the root itself";
    // As text this path begins with the root, but its ".." leads to the sibling folder, so
    // comparing prefixes alone would accept it.
    EXPECT_FALSE(AdsCache::DeleteInside(root / ".." / "outside", root));
    EXPECT_FALSE(AdsCache::DeleteInside(base, root)) << "a parent";
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));

    // A cache folder that is a link to somewhere else is refused, and its target kept.
    fs::create_directory_symlink(outside, root / "Linked");
    EXPECT_FALSE(AdsCache::DeleteInside(root / "Linked", root));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));

    EXPECT_TRUE(AdsCache::DeleteInside(root / "AdsContent", root));
    EXPECT_FALSE(fs::exists(root / "AdsContent"));
    // Nothing to delete counts as success, so a caller need not check for the folder first.
    EXPECT_TRUE(AdsCache::DeleteInside(root / "AdsContent", root)) << "already gone";
    // Linked still points at `outside` here; remove_all deletes the link itself and does not
    // follow it.
    fs::remove_all(base);
}

}  // namespace
