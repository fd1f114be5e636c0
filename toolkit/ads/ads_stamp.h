// AdsStamp: the small on-screen stamp that starts the promotion download and opens the promotion panel
// behind the parental check.
//
//     { "type": "AdsStamp", "parentalControl": true, "_stampImage": "#stampImage" }
//
// In this game the stamp removes its own object the moment it is created (`removeAtCreation`, on by
// default), so no stamp is shown and nothing requests the manifest through it; the promotion panel itself
// still works when a scene drives it. With `removeAtCreation` off: LoadAdsPanel starts the download as a
// frame task of the downloader (which survives scene changes), DisplayAdsPanel opens the panel once it is
// ready (behind the parental check unless `parentalControl` is off), and MarkAsReadyWhenPossible shows
// the downloaded stamp once the panel is ready.
#pragma once

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"

namespace StudioWorbel::Ads {

class AdsStamp : public Engine::Component {
    ENGINE_OBJECT(AdsStamp, Engine::Component)
public:
    bool parentalControl = true;
    bool removeAtCreation = true;
    Engine::Ref<Engine::Image> _stampImage;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("parentalControl", parentalControl);
        v("removeAtCreation", removeAtCreation);
        v("_stampImage", _stampImage);
    }

    AdsStamp() { SetWantsUpdates(false); }

    static bool Ready();
    void LoadAdsPanel();
    void DisplayAdsPanel();
    void OnControlPass(bool pass);
    Engine::Task MarkAsReadyWhenPossible();
    void SetAsReady();

protected:
    void OnCreate() override;
};

}  // namespace StudioWorbel::Ads
