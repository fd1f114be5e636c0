// AdsPanelPlan: which app goes where on the promotion panel, skipping this app's own group.
//
// `appIdentifiers` lists the app groups (each the package identifiers one app is published under); index
// i of the groups, of the manifest's buttons and of its videos is the same app. The plan:
// - ownGroup: the last group holding `ownIdentifier`, -1 when none does;
// - video: app 1 when this app is group 0, else app 0;
// - textureOf(group): the icon table slot of each other group, the table compacted over the own group
//   (so the last slot stays blank when the own app is listed), -1 for the own group;
// - slotApp(k): the app whose store page icon slot k opens.
// Every index is checked against the manifest and the table by the caller's accessors: nothing here
// reads past an array.
#pragma once

#include <string>
#include <vector>

namespace StudioWorbel::Ads {

struct AdsPanelPlan {
    int ownGroup = -1;
    int video = 0;
    int groups = 0;

    static AdsPanelPlan Make(const std::vector<std::vector<std::string>>& appIdentifiers,
                             const std::string& ownIdentifier);
    int TextureOf(int group) const;
    int SlotApp(int slot) const;
};

}  // namespace StudioWorbel::Ads
