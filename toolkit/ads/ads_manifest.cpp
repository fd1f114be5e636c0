/*
 * Turns manifest text into records and rejects it unless the panel can use them. ParseManifest
 * reads the JSON through the records' Fields, then Check stops at the first fault and Fail hands
 * its reason to the caller. The result is either a fully checked manifest or nullopt.
 */
#include "toolkit/ads/ads_manifest.h"

#include "engine/core/json_utility.h"
#include "engine/core/reflect.h"
#include "toolkit/ads/ads_urls.h"

namespace StudioWorbel::Ads {

namespace {

// Returns false in every case, so Check can report and leave in one statement.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool Check(const AdsManifest& m, size_t groups, std::string* error) {
    if (m.stamp.empty()) return Fail(error, "stamp: missing");
    if (!IsFetchable(m.stamp)) return Fail(error, "stamp: not an http or https address");
    // Extra buttons are accepted; two buttons for three groups give "buttons: 2 for 3 app groups".
    if (m.buttons.size() < groups)
        return Fail(error, "buttons: " + std::to_string(m.buttons.size()) + " for " + std::to_string(groups) +
                               " app groups");
    for (size_t i = 0; i < m.buttons.size(); ++i) {
        const AdsButton& b = m.buttons[i];
        const std::string at = "buttons[" + std::to_string(i) + "]";
        if (!IsFetchable(b.image)) return Fail(error, at + ".image: not an http or https address");
        // An empty link passes and leaves its slot without a store page.
        if (!b.googleLink.empty() && !IsOpenable(b.googleLink))
            return Fail(error, at + ".googleLink: not an https address");
    }
    // No minimum applies here: an empty list passes.
    for (size_t i = 0; i < m.videos.size(); ++i)
        if (!IsFetchable(m.videos[i]))
            return Fail(error, "videos[" + std::to_string(i) + "]: not an http or https address");
    return true;
}

}  // namespace

std::optional<AdsManifest> ParseManifest(std::string_view text, size_t groups, std::string* error) {
    std::string message;
    std::optional<AdsManifest> manifest = Engine::JsonUtility::FromJson<AdsManifest>(text, &message);
    if (!manifest) {
        Fail(error, message);
        return std::nullopt;
    }
    if (!Check(*manifest, groups, error)) return std::nullopt;
    return manifest;
}

}  // namespace StudioWorbel::Ads
