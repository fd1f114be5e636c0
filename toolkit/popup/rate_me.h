// RateMe: the older two-question rate-me panel ("Do you enjoy the app?", then "May we have feedback?").
//
// Its buttons call EnjoyResponse / FeedBackResponse with "yes", "no" or "quit" (anything else does
// nothing). A yes asks the parental check, then opens the store page or a pre-filled mail; "quit" closes
// and reminds later ("shown" = 1); the store page, the mail or a final no close for good ("shown" = 2).
// A check that fails or is closed leaves the panel as it was. Mail parts are percent-encoded (url_escape.h).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::Tools {

class RateMe : public Engine::Component {
    ENGINE_OBJECT(RateMe, Engine::Component)
public:
    std::string storePageGoogle;
    Engine::Ref<Engine::GameObject> container;
    Engine::Ref<Engine::GameObject> enjoy;
    Engine::Ref<Engine::GameObject> feedback;
    std::string emailAddress;
    std::string subject;
    std::string text;

    RateMe() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("storePageGoogle", storePageGoogle);
        v("container", container);
        v("enjoy", enjoy);
        v("feedback", feedback);
        v("emailAddress", emailAddress);
        v("subject", subject);
        v("text", text);
    }

    void StartRateMe();
    void HideRateMe();
    void DelayRateMe();
    void DisableRateMe();
    void EnjoyResponse(const std::string& response);
    void FeedBackResponse(const std::string& response);
    void StorePage(bool pass);
    void SendEmail(bool pass);
};

}  // namespace StudioWorbel::Tools
