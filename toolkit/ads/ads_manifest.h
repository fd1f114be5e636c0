// The promotion manifest: the records read from the server's "manifest.json", and the check that a text
// is a manifest this app can use before anything is compared, stored, deleted or written.
//
//     { "stamp": "https://cdn.example/stamp.png",
//       "buttons": [ { "image": "https://cdn.example/a.png", "googleLink": "https://store.example/a",
//                      "appleLink": "...", "amazonLink": "..." }, ... ],
//       "videos": [ "https://cdn.example/a.mp4", ... ] }
//
// ParseManifest accepts a JSON object whose `stamp` is a string, `buttons` an array of objects whose
// members are strings, and `videos` an array of strings (other members are ignored), and then checks what
// will be used: at least `groups` buttons (one per app group of the panel), every stamp, icon and video
// address fetchable (http or https), and every `googleLink` empty or openable (https). Anything else,
// including a login page served with status 200 or a truncated body, is not a manifest: the caller keeps
// its cache as if the server could not be reached.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioWorbel::Ads {

struct AdsButton {
    std::string image;
    std::string googleLink;
    std::string appleLink;
    std::string amazonLink;

    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("googleLink", googleLink);
        v("appleLink", appleLink);
        v("amazonLink", amazonLink);
    }
};

struct AdsManifest {
    std::string stamp;
    std::vector<AdsButton> buttons;
    std::vector<std::string> videos;

    template <class V>
    void Fields(V& v) {
        v("stamp", stamp);
        v("buttons", buttons);
        v("videos", videos);
    }
};

// The manifest in `text`, or nullopt with the reason in `error`.
std::optional<AdsManifest> ParseManifest(std::string_view text, size_t groups, std::string* error = nullptr);

}  // namespace StudioWorbel::Ads
