// The rate-me flow: the star pop-up RateMeStore, the persistent counter RateMe_Linker that decides when a
// request is due, their small companions, and the older two-question panel RateMe.
//
// Stored settings (all ints): "shown" (WaitPopUp status; absent = FIRST), "delay" (date of the last
// remind-me-later), "it_0".."it_2" + "_printed" / "_date" (when the store page was opened, at most three
// times a year), "countState" (days x 10000 + sessions x 100 + games), "lastDayPlayed" (the date of the
// last counted day), "rateme" (sessions counted before a request). Dates are day of year + year x 1000.
//
// Counting saturates: games and sessions stop at 99 and days at 214747, so one field never spills into
// the next. A new day is a different date, not just a different day number (the same day of a later year
// is a new day; an old value holding only a day number reads as a new day).
//
// A request that falls due calls RateMeStore::RequestRateMe(), which does nothing unless the pop-up's
// `requestOpensPopUp` is set: then, unless the status is NEVER, it asks the parental check and shows the
// stars on a pass. A request falls due where a game ends, in a level that has no star pop-up: the counter
// keeps it pending (the counts stay as they are) until a scene whose pop-up can show it, the menu, starts
// up, and resets the counts only once the request was shown. With the status NEVER the counter stops
// counting for the rest of the run; it stays in place, so no counter with default settings replaces it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/pop_up_base.h"

namespace StudioWorbel::Tools {

enum class WaitPopUp { FIRST = 0, DELAYED = 1, NEVER = 2 };

class RateMeStore : public PopUp<RateMeStore> {
    ENGINE_OBJECT(RateMeStore, PopUp<RateMeStore>)
public:
    static constexpr const char* COUNT_NAME = "it";
    static constexpr int AVOID_SHOW_AFTER = 3;
    static constexpr const char* RATE_ME_STATUS = "shown";
    static constexpr const char* DELAY_DATE = "delay";

    struct Print {
        std::string name;
        bool printed = false;
        int dayOfYear = 0;
        int year = 0;
        std::string ToString() const;
    };

    Engine::Ref<Engine::GameObject> requesterPanel;
    Engine::Ref<Engine::Button> rateMeNow;
    Engine::Ref<Engine::Button> remindMeLater;
    Engine::Ref<Engine::GameObject> mailPanel;
    Engine::Ref<Engine::Button> sendMail;
    Engine::Ref<Engine::GameObject> rateMePanel;
    std::vector<Engine::Ref<Engine::GameObject>> stars;
    int contactStars = 3;
    Engine::Ref<Engine::Button> validate;
    bool requestOpensPopUp = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("requesterPanel", requesterPanel);
        v("rateMeNow", rateMeNow);
        v("remindMeLater", remindMeLater);
        v("mailPanel", mailPanel);
        v("sendMail", sendMail);
        v("rateMePanel", rateMePanel);
        v("stars", stars);
        v("contactStars", contactStars);
        v("validate", validate);
        v("requestOpensPopUp", requestOpensPopUp);
    }

    int OffsetCanvas() const override { return 9; }
    void Init() override;
    void Hide() override;

    WaitPopUp State() const { return state; }
    // The status as stored, for when no pop-up is at hand.
    static WaitPopUp StoredState();
    void AskRateMe_NoControl();
    void AskRateMe(bool pass);
    void AskRateMe() {}
    bool CheckDisposition() const { return false; }
    // True when the request was shown (the parental check in front of the stars is up).
    bool RequestRateMe();
    void ButtonClicked(int index);
    void Validate();
    void Contact();
    void OnSendMail();
    void OnRateMeNow();
    void OnRemindMeLater();
    void RateMe_Store();
    void StorePage();
    static void ResetStoredSettings();

    int CheckPrints();
    void UsePrint();
    Print GetPrint(const std::string& name) const;
    void SetPrint(const Print& value);
    const std::vector<Print>& prints() const { return _prints; }
    int clicked() const { return _clicked; }

private:
    WaitPopUp state = WaitPopUp::FIRST;
    std::vector<Print> _prints;
    UtcDate _date;
    int _clicked = -1;
};

class RateMe_Linker : public MonoSingleton<RateMe_Linker> {
    ENGINE_OBJECT(RateMe_Linker, MonoSingleton<RateMe_Linker>)
public:
    static constexpr const char* COUNT_STATE = "countState";
    static constexpr const char* LAST_DAY = "lastDayPlayed";

    bool _useRateMe = false;
    std::string _googleLink;
    std::string _appleLink;
    int gameFinished = 3;
    int sessionPlayed = 3;
    int daysPassed = 2;
    int delayedGameFinished = 3;
    int delayedSessionPlayed = 3;
    int delayedDaysPassed = 2;
    bool countSessionPerDay = true;
    bool countGamePerDay = true;

    RateMe_Linker() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("_useRateMe", _useRateMe);
        v("_googleLink", _googleLink);
        v("_appleLink", _appleLink);
        v("gameFinished", gameFinished);
        v("sessionPlayed", sessionPlayed);
        v("daysPassed", daysPassed);
        v("delayedGameFinished", delayedGameFinished);
        v("delayedSessionPlayed", delayedSessionPlayed);
        v("delayedDaysPassed", delayedDaysPassed);
        v("countSessionPerDay", countSessionPerDay);
        v("countGamePerDay", countGamePerDay);
    }

    virtual bool HaveLinker() const { return _useRateMe; }
    virtual const std::string& GoogleLink() const { return _googleLink; }
    virtual const std::string& AppleLink() const { return _appleLink; }
    void Init() override;
    virtual void AddGame();
    virtual bool CallerCheck() const { return true; }
    void GetCounts();
    void SetCounts();
    void CheckCounts();
    // Shows a pending request if the scene's star pop-up can; true when it did (the counts are then reset).
    bool ShowPendingRequest();
    bool RequestPending() const { return _pending; }
    bool Stopped() const { return _stopped; }

    int countGame() const { return _countGame; }
    int countSession() const { return _countSession; }
    int countDays() const { return _countDays; }
    // Packs the three counters, each held within its field.
    static int Pack(int days, int sessions, int games);

private:
    int _countGame = 0;
    int _countSession = 0;
    int _countDays = 0;
    bool _stopped = false;
    bool _pending = false;
};

// On a button: opens the star pop-up (it removes itself when the app has no store page to rate).
class RateMeCaller : public Engine::Component {
    ENGINE_OBJECT(RateMeCaller, Engine::Component)
public:
    bool withControl = true;
    RateMeCaller() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("withControl", withControl);
    }

protected:
    void OnCreate() override;
};

// Counts launches in "rateme" and issues a request from the launch after `sessionCountBeforeRequest` on.
class RequestRateMeBySessionCount : public Engine::Component {
    ENGINE_OBJECT(RequestRateMeBySessionCount, Engine::Component)
public:
    int sessionCountBeforeRequest = 3;
    RequestRateMeBySessionCount() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sessionCountBeforeRequest", sessionCountBeforeRequest);
    }

protected:
    void OnCreate() override;
};

class RateMeRequest : public MonoSingleton<RateMeRequest> {
    ENGINE_OBJECT(RateMeRequest, MonoSingleton<RateMeRequest>)
public:
    bool delayed = false;
    RateMeRequest() { SetWantsUpdates(false); }
    void Init() override;
};

}  // namespace StudioWorbel::Tools
