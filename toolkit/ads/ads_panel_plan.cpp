/*
 * Finds this app's own group and converts between group numbers and the slots of an icon table
 * that leaves that group out.
 */
#include "toolkit/ads/ads_panel_plan.h"

namespace StudioWorbel::Ads {

AdsPanelPlan AdsPanelPlan::Make(const std::vector<std::vector<std::string>>& appIdentifiers,
                                const std::string& ownIdentifier) {
    AdsPanelPlan plan;
    plan.groups = static_cast<int>(appIdentifiers.size());
    // There is no early exit, so a later group holding the same identifier replaces an earlier
    // one.
    for (size_t g = 0; g < appIdentifiers.size(); ++g)
        for (const std::string& id : appIdentifiers[g])
            if (id == ownIdentifier) plan.ownGroup = static_cast<int>(g);
    plan.video = plan.ownGroup == 0 ? 1 : 0;
    return plan;
}

// With four groups and own group 1, groups 0, 1, 2, 3 give slots 0, -1, 1, 2.
int AdsPanelPlan::TextureOf(int group) const {
    if (group < 0 || group >= groups || group == ownGroup) return -1;
    return ownGroup >= 0 && ownGroup < group ? group - 1 : group;
}

// Undoes TextureOf: with own group 1, slots 0, 1, 2 give apps 0, 2, 3. There is no upper bound
// here, so slot 3 gives 4.
int AdsPanelPlan::SlotApp(int slot) const {
    return ownGroup >= 0 && slot >= ownGroup ? slot + 1 : slot;
}

}  // namespace StudioWorbel::Ads
