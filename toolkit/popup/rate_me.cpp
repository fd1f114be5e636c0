/*
 * Drives the two-question panel: answers arrive as strings, and each one swaps the question, asks
 * the parental check, or closes the panel. The ways out meet in HideRateMe, which resumes scene
 * touch and saves the settings. RateMeStore reads the same "shown" key as its own status, so
 * closing for good here also ends the star pop-up's requests once that status is loaded again.
 */
#include "toolkit/popup/rate_me.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/platform/settings.h"
#include "engine/platform/url_opener.h"
#include "toolkit/popup/parental_request.h"
#include "toolkit/popup/pop_up_base.h"
#include "toolkit/ui/url_escape.h"

namespace StudioWorbel::Tools {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (Engine::GameObject* g = go.Get()) g->SetActive(active);
}
}  // namespace

void RateMe::StartRateMe() {
    Engine::StoredSettings::SetInt("rateme", 1);
    // With no container there is no panel to close again, so scene touch is left running.
    if (!container) return;
    SetActive(container, true);
    SetActive(feedback, false);
    SetActive(enjoy, true);
    PopUpBase::PauseSceneTouch(true);
}

void RateMe::EnjoyResponse(const std::string& response) {
    if (response == "quit")
        DelayRateMe();
    else if (response == "no") {
        SetActive(feedback, true);
        SetActive(enjoy, false);
    } else if (response == "yes")
        AskParentsThen(this, &RateMe::StorePage);
}

void RateMe::FeedBackResponse(const std::string& response) {
    if (response == "quit")
        DelayRateMe();
    else if (response == "no")
        DisableRateMe();
    else if (response == "yes")
        AskParentsThen(this, &RateMe::SendEmail);
}

void RateMe::StorePage(bool pass) {
    // A failed check returns before any setting changes, so the question stays up and can be
    // answered again.
    if (!pass) return;
    Engine::UrlOpener::Open(storePageGoogle);
    DisableRateMe();
}

void RateMe::SendEmail(bool pass) {
    if (!pass) return;
    if (std::optional<std::string> mail = MailtoLink(emailAddress, subject, text))
        Engine::UrlOpener::OpenMail(*mail);
    else
        Engine::Log::Error("RateMe: \"" + Engine::Log::Clip(emailAddress) +
                           "\" is not one plain mail address");
    // Reached with or without a valid address: either way "shown" becomes 2 and the panel closes.
    DisableRateMe();
}

void RateMe::DelayRateMe() {
    // Set before HideRateMe, whose Save writes it out.
    Engine::StoredSettings::SetInt("shown", 1);
    HideRateMe();
}

void RateMe::DisableRateMe() {
    Engine::StoredSettings::SetInt("shown", 2);
    HideRateMe();
}

void RateMe::HideRateMe() {
    PopUpBase::PauseSceneTouch(false);
    SetActive(container, false);
    SetActive(feedback, false);
    SetActive(enjoy, false);
    Engine::StoredSettings::Save();
}

ENGINE_REGISTER(RateMe) {
    type.Method("StartRateMe", &RateMe::StartRateMe);
    type.Method("HideRateMe", &RateMe::HideRateMe);
    type.Method("DelayRateMe", &RateMe::DelayRateMe);
    type.Method("DisableRateMe", &RateMe::DisableRateMe);
    type.Method("EnjoyResponse", &RateMe::EnjoyResponse);
    type.Method("FeedBackResponse", &RateMe::FeedBackResponse);
}

}  // namespace StudioWorbel::Tools
