/*
 * Keeps the star rating pop-up and the counters that decide when to offer it. At start-up and
 * after each game RateMe_Linker updates its stored counts and compares them with the thresholds
 * for the current status; a due request stays pending until RateMeStore accepts it and opens the
 * parental check. The stars then lead to the mail panel or to the store page, whose link comes
 * from the linker. For a pending request each side looks the other up with Existing, so whichever
 * starts second delivers it.
 */
#include "toolkit/popup/rate_me_store.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/platform/settings.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/graphic.h"
#include "toolkit/popup/parental_check_manager.h"

namespace StudioWorbel::Tools {

using Engine::StoredSettings;

namespace {
constexpr int kMaxGames = 99;
constexpr int kMaxSessions = 99;
// The largest packed value is 214747 * 10000 + 99 * 100 + 99 = 2147479999, under the limit of
// 2147483647; one more day would give 2147489999 and overflow.
constexpr int kMaxDays = 214747;  // the most that fits a 32-bit int beside the two lower fields

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool active) {
    if (Engine::GameObject* g = go.Get()) g->SetActive(active);
}

template <class F>
void OnClick(const Engine::Ref<Engine::Button>& button, RateMeStore* self, F action) {
    Engine::Button* b = button.Get();
    if (!b) return;
    // The listener keeps a Ref, not the raw pointer, so a click that comes after the pop-up is
    // gone finds null and does nothing.
    Engine::Ref<RateMeStore> ref(self);
    b->onClick.AddListener([ref, action] {
        if (RateMeStore* live = ref.Get()) (live->*action)();
    });
}
}  // namespace

std::string RateMeStore::Print::ToString() const {
    return name + " -> " +
           (printed ? "Printed : " + std::to_string(dayOfYear) + "/" + std::to_string(year) : "Not Printed");
}

void RateMeStore::Init() {
    Base::Init();
    _date = UtcDate::Today();
    _prints.clear();
    for (int i = 0; i < AVOID_SHOW_AFTER; ++i)
        _prints.push_back(GetPrint(std::string(COUNT_NAME) + "_" + std::to_string(i)));
    for (size_t i = 0; i < stars.size(); ++i)
        if (Engine::GameObject* star = stars[i].Get())
            if (auto* button = star->GetComponentInChildren<Engine::Button>(true)) {
                Engine::Ref<RateMeStore> ref(this);
                const int index = static_cast<int>(i);
                button->onClick.AddListener([ref, index] {
                    if (RateMeStore* live = ref.Get()) live->ButtonClicked(index);
                });
            }
    // Starts with no star chosen: no index is at or below -1, so each full star goes off.
    ButtonClicked(-1);
    OnClick(validate, this, &RateMeStore::Validate);
    OnClick(rateMeNow, this, &RateMeStore::OnRateMeNow);
    OnClick(remindMeLater, this, &RateMeStore::OnRemindMeLater);
    OnClick(sendMail, this, &RateMeStore::OnSendMail);
    // Must come before ShowPendingRequest: RequestRateMe refuses on NEVER and would otherwise
    // judge by the default FIRST.
    state = StoredState();
    // The scene that can show a request has started: one that fell due elsewhere is shown now.
    if (RateMe_Linker* linker = RateMe_Linker::Existing()) linker->ShowPendingRequest();
}

WaitPopUp RateMeStore::StoredState() {
    const int stored = StoredSettings::GetInt(RATE_ME_STATUS, 0);
    // A value outside 0 to 2 counts as NEVER, so a damaged setting leads to no requests; an absent
    // one reads as 0, FIRST.
    return stored >= 0 && stored <= 2 ? static_cast<WaitPopUp>(stored) : WaitPopUp::NEVER;
}

void RateMeStore::Hide() {
    Base::Hide();
    // The inner panels go off too, so the next Display does not open on a mail panel left from an
    // earlier visit.
    SetActive(rateMePanel, false);
    SetActive(requesterPanel, false);
    SetActive(mailPanel, false);
}

void RateMeStore::AskRateMe_NoControl() {
    if (!Display()) return;
    SetActive(rateMePanel, true);
}

void RateMeStore::AskRateMe(bool pass) {
    if (pass) AskRateMe_NoControl();
}

bool RateMeStore::RequestRateMe() {
    // A missing panel is refused here because Display would refuse it later, after the parent had
    // passed the check for nothing.
    if (!requestOpensPopUp || state == WaitPopUp::NEVER || IsShown() || !panel) return false;
    ParentalCheckManager* check = ParentalCheckManager::Instance();
    if (!check) return false;
    Engine::Ref<RateMeStore> ref(this);
    // The result tells only whether the check was opened. The linker resets its counts on true, so
    // a check that is then failed still uses up the request.
    return check->NewControl([ref](bool pass) {
        if (RateMeStore* live = ref.Get()) live->AskRateMe(pass);
    });
}

// Lights the stars up to the chosen one: index 2 turns on the "Full" images of stars 0, 1 and 2
// and turns the others off. An empty entry is skipped but keeps its position.
void RateMeStore::ButtonClicked(int index) {
    _clicked = index;
    for (size_t i = 0; i < stars.size(); ++i) {
        Engine::GameObject* star = stars[i].Get();
        if (!star) continue;
        for (Engine::Image* image : star->GetComponentsInChildren<Engine::Image>(true))
            if (image->gameObject()->name().find("Full") != std::string::npos)
                image->gameObject()->SetActive(static_cast<int>(i) <= _clicked);
    }
}

void RateMeStore::Validate() {
    // _clicked counts from zero: with contactStars at 3, one to three stars (0 to 2) lead to the
    // mail panel and four or more to the store. No choice is -1 and goes to the mail panel as
    // well.
    if (_clicked < contactStars)
        Contact();
    else
        RateMe_Store();
}

void RateMeStore::Contact() {
    SetActive(rateMePanel, false);
    SetActive(mailPanel, true);
}

void RateMeStore::RateMe_Store() {
    ManualHide();
    if (CheckPrints() != -1) UsePrint();
    StorePage();
}

void RateMeStore::StorePage() {
    RateMe_Linker* linker = RateMe_Linker::Instance();
    if (linker && linker->HaveLinker()) Engine::UrlOpener::Open(linker->GoogleLink());
}

void RateMeStore::OnRateMeNow() {
    ManualHide();
}

void RateMeStore::OnSendMail() {
    ManualHide();
}

void RateMeStore::OnRemindMeLater() {
    ManualHide();
    // Both the field and the stored status change, because CheckCounts reads the field when a
    // pop-up exists and the setting when none does.
    state = WaitPopUp::DELAYED;
    StoredSettings::SetInt(RATE_ME_STATUS, 1);
    StoredSettings::SetInt(DELAY_DATE, UtcDate::Today().Packed());
    StoredSettings::Save();
}

void RateMeStore::ResetStoredSettings() {
    StoredSettings::DeleteKey(RATE_ME_STATUS);
    StoredSettings::DeleteKey(DELAY_DATE);
}

RateMeStore::Print RateMeStore::GetPrint(const std::string& name) const {
    Print p;
    p.name = name;
    p.printed = StoredSettings::GetInt(name + "_printed", 0) != 0;
    const int d = StoredSettings::GetInt(name + "_date", 0);
    // Undoes the packing of SetPrint: 2024123 gives day 123 of 2024.
    p.dayOfYear = d % 1000;
    p.year = d / 1000;
    return p;
}

void RateMeStore::SetPrint(const Print& value) {
    StoredSettings::SetInt(value.name + "_printed", value.printed ? 1 : 0);
    StoredSettings::SetInt(value.name + "_date", value.dayOfYear + value.year * 1000);
}

// Returns the first free slot, or -1 when all are taken. It can change data: a slot that has
// expired is freed and stored before it is returned.
int RateMeStore::CheckPrints() {
    const UtcDate today = UtcDate::Today();
    for (size_t i = 0; i < _prints.size(); ++i) {
        Print& p = _prints[i];
        if (!p.printed) return static_cast<int>(i);
        // Each year counts as 365 days: a slot from day 200 of 2023 gives 364 on day 199 of 2024
        // and stays taken, then 365 on day 200 and is freed.
        const int daysBack = (today.year - p.year) * 365 + (today.dayOfYear - p.dayOfYear);
        if (daysBack > 364) {
            p.printed = false;
            SetPrint(p);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RateMeStore::UsePrint() {
    const int slot = CheckPrints();
    if (slot < 0) return;
    const UtcDate today = UtcDate::Today();
    Print& p = _prints[static_cast<size_t>(slot)];
    p.printed = true;
    p.dayOfYear = today.dayOfYear;
    p.year = today.year;
    SetPrint(p);
    StoredSettings::Save();
}

int RateMe_Linker::Pack(int days, int sessions, int games) {
    // Days 2, sessions 3 and games 4 give 20304, which GetCounts takes apart again.
    return std::clamp(days, 0, kMaxDays) * 10000 + std::clamp(sessions, 0, kMaxSessions) * 100 +
           std::clamp(games, 0, kMaxGames);
}

void RateMe_Linker::Init() {
    Base::Init();
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    GetCounts();
    const int last = StoredSettings::GetInt(LAST_DAY, -1);
    const int today = UtcDate::Today().Packed();
    // Daily counts start over before this session is added, so the first session of a day leaves
    // 1. _countDays rises by one per new date, however long the gap, and starts at 0 when no day
    // is stored.
    if (last != today) {
        if (countSessionPerDay) _countSession = 0;
        if (countGamePerDay) _countGame = 0;
        _countDays = last < 0 ? 0 : _countDays + 1;
        StoredSettings::SetInt(LAST_DAY, today);
    }
    ++_countSession;
    SetCounts();
    CheckCounts();
}

void RateMe_Linker::GetCounts() {
    // A negative stored value is read as 0, since its remainders would be negative counts.
    const int value = std::max(0, StoredSettings::GetInt(COUNT_STATE, 0));
    _countGame = value % 100;
    _countSession = (value % 10000) / 100;
    _countDays = value / 10000;
}

void RateMe_Linker::SetCounts() {
    _countGame = std::min(_countGame, kMaxGames);
    _countSession = std::min(_countSession, kMaxSessions);
    _countDays = std::min(_countDays, kMaxDays);
    StoredSettings::SetInt(COUNT_STATE, Pack(_countDays, _countSession, _countGame));
    StoredSettings::Save();
}

void RateMe_Linker::AddGame() {
    if (_stopped) return;
    ++_countGame;
    SetCounts();
    CheckCounts();
}

void RateMe_Linker::CheckCounts() {
    if (_stopped || !CallerCheck()) return;
    // Only a pop-up the scene has: one made up here would be empty and show nothing.
    RateMeStore* store = RateMeStore::Existing();
    const WaitPopUp status = store ? store->State() : RateMeStore::StoredState();
    bool due = false;
    // All three thresholds must hold at once. With the defaults that means three games and three
    // sessions on one day, at least two counted days after the first.
    if (status == WaitPopUp::FIRST)
        due = _countGame >= gameFinished && _countDays >= daysPassed && _countSession >= sessionPlayed;
    else if (status == WaitPopUp::DELAYED)
        due = _countGame >= delayedGameFinished && _countDays >= delayedDaysPassed &&
              _countSession >= delayedSessionPlayed;
    else {
        // Stops in place: a destroyed counter would come back with default settings at the next lookup.
        _stopped = true;
        _pending = false;
        return;
    }
    if (!due) return;
    // Held in memory only; the counts are what is stored, so a later run judges them afresh.
    _pending = true;
    ShowPendingRequest();
}

bool RateMe_Linker::ShowPendingRequest() {
    if (!_pending || _stopped) return false;
    RateMeStore* store = RateMeStore::Existing();
    if (!store || !store->RequestRateMe()) return false;
    _pending = false;
    _countGame = _countSession = _countDays = 0;
    SetCounts();
    return true;
}

void RateMeCaller::OnCreate() {
    RateMe_Linker* linker = RateMe_Linker::Instance();
    if (!linker || !linker->HaveLinker()) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    // Copied when the button is set up: changing withControl later does not reach the listener.
    const bool control = withControl;
    button->onClick.AddListener([control] {
        RateMeStore* store = RateMeStore::Instance();
        if (!store) return;
        if (control)
            store->AskRateMe();
        else
            store->AskRateMe_NoControl();
    });
}

void RequestRateMeBySessionCount::OnCreate() {
    const int count = StoredSettings::GetInt("rateme", 0);
    // With a limit of 3, the first three creations store 1, 2 and 3; from the fourth on each one
    // asks, the count staying at 3. RateMe::StartRateMe writes 1 to this same key.
    if (count < sessionCountBeforeRequest) {
        StoredSettings::SetInt("rateme", count + 1);
        StoredSettings::Save();
    } else if (RateMeStore* store = RateMeStore::Instance()) {
        store->RequestRateMe();
    }
}

void RateMeRequest::Init() {
    Base::Init();
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    RateMeStore* store = RateMeStore::Instance();
    // A snapshot: this object outlives scene loads, and later status changes do not reach it.
    delayed = store && store->State() == WaitPopUp::DELAYED;
}

ENGINE_REGISTER(RateMeStore) {
    type.Method("AskRateMe_NoControl", &RateMeStore::AskRateMe_NoControl);
    type.Method("ButtonClicked", &RateMeStore::ButtonClicked);
    type.Method("Validate", &RateMeStore::Validate);
    type.Method("OnRemindMeLater", &RateMeStore::OnRemindMeLater);
    type.Method("OnRateMeNow", &RateMeStore::OnRateMeNow);
    type.Method("OnSendMail", &RateMeStore::OnSendMail);
    type.Method("StorePage", &RateMeStore::StorePage);
}
ENGINE_REGISTER(RateMe_Linker) {
    type.Method("AddGame", &RateMe_Linker::AddGame);
}
ENGINE_REGISTER(RateMeCaller) {}
ENGINE_REGISTER(RequestRateMeBySessionCount) {}
ENGINE_REGISTER(RateMeRequest) {}

}  // namespace StudioWorbel::Tools
