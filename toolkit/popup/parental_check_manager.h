// ParentalCheckManager: the pop-up in front of every action meant for adults (store pages, web links,
// mail, rating, the promotion of other apps).
//
//     ParentalCheckManager::Instance()->NewControl([](bool pass) { if (pass) UrlOpener::Open(link); });
//
// The adult types a year of birth on a ten-digit keypad; when the age it gives (this UTC year minus the
// entry) lies within `yearRange` (both ends included) the year is right. With `askSum` a second step
// follows: a sum written in words (see sum_question.h) whose two-digit answer is typed in the first two
// slots; the other slots are hidden meanwhile. A right last step closes the pop-up and the callback gets
// true. Closing the pop-up (its close buttons, the back key) delivers false. One request at a time: a
// request made while one is running is dropped and its callback never runs. Each request calls its
// callback exactly once, even when a right entry and a close land in the same frame. The check runs
// `delayCheck` seconds after the last digit, and only if the entry has not changed since (an erase, or an
// erase and a new digit, in that moment means the adult is correcting: only the newest entry is read).
//
// A wrong entry (year or sum) fires `onWrongAnswer`, plays `wrongSound`, shakes `shakeTarget` and clears
// the slots; a wrong sum goes back to the year. Wrong entries in a row lock the keypad (see gate_lock.h:
// by default the third for 10 s, then 30 s, 60 s, 120 s, 300 s): its keys stop taking taps and
// `lockPicture` shows over them with `lockFill` (a bar anchored at its left edge) shrinking as the lock
// runs. The lock is kept in stored settings, so closing and reopening the check, or the game, keeps it.
// `wrongBeforeLock` 0 never locks.
//
// Scene data: `rootAnswers`' first child is the digit-slot template (a text label for the digit and an
// image child shown while the slot is empty), `rootButtons`' first child the key template (a button with a
// label), `buttonErase` holds the erase button. Init clones one slot per digit and the keys 0..9, then
// destroys the templates. A check with no panel (a scene that carries none) answers false at once.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/containers/min_max_slider.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/popup/gate_lock.h"
#include "toolkit/popup/pop_up_base.h"
#include "toolkit/popup/sum_question.h"
#include "toolkit/translation/translation_asset.h"

namespace StudioWorbel::Tools {

class ParentalCheckManager : public PopUp<ParentalCheckManager> {
    ENGINE_OBJECT(ParentalCheckManager, PopUp<ParentalCheckManager>)
public:
    enum class TypeCheck { None = 0, Simple = 1, Datas = 2 };
    using Datas = std::vector<std::any>;
    using ControlCheck = std::function<void(bool pass)>;
    using ControlCheck_Datas = std::function<void(bool pass, const Datas& datas)>;

    struct AnswerButton {
        Engine::Ref<Engine::Text> number;
        Engine::Ref<Engine::GameObject> marker;
        int value = 0;
    };

    Engine::Ref<Engine::GameObject> rootAnswers;
    Engine::Ref<Engine::GameObject> rootButtons;
    Engine::Ref<Engine::GameObject> buttonErase;
    int digits = 4;  // number of slots
    MinMaxSlider yearRange{0.0f, 999.0f, 18.0f, 120.0f};
    float delayCheck = 0.15f;
    std::vector<Selector> onWrongAnswer;
    std::vector<Selector> onRightAnswer;

    // The second step.
    bool askSum = false;
    Engine::Ref<Engine::GameObject> yearQuestion;  // shown while the year is asked
    Engine::Ref<Engine::Text> sumQuestion;         // shows the sum while it is asked
    TranslationData sumText;                       // "{0} plus {1}" in the active language
    std::vector<TranslationData> numberWords;      // the words for 1, 2, ... 20

    // Answers to wrong entries.
    std::vector<float> lockSeconds = GateLock{}.lockSeconds;
    int wrongBeforeLock = GateLock{}.wrongBeforeLock;
    float forgiveSeconds = GateLock{}.forgiveSeconds;
    Engine::Ref<Engine::GameObject> lockPicture;
    Engine::Ref<Engine::RectTransform> lockFill;
    Engine::Ref<Engine::RectTransform> shakeTarget;
    float shakeSeconds = 0.4f;
    float shakeDistance = 24.0f;
    Engine::Ref<Engine::AudioSource> wrongSound;

    ParentalCheckManager() { SetWantsUpdates(true); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("rootAnswers", rootAnswers);
        v("rootButtons", rootButtons);
        v("buttonErase", buttonErase);
        v("digits", digits);
        v("yearRange", yearRange);
        v("delayCheck", delayCheck);
        v("onWrongAnswer", onWrongAnswer);
        v("onRightAnswer", onRightAnswer);
        v("askSum", askSum);
        v("yearQuestion", yearQuestion);
        v("sumQuestion", sumQuestion);
        v("sumText", sumText);
        v("numberWords", numberWords);
        v("lockSeconds", lockSeconds);
        v("wrongBeforeLock", wrongBeforeLock);
        v("forgiveSeconds", forgiveSeconds);
        v("lockPicture", lockPicture);
        v("lockFill", lockFill);
        v("shakeTarget", shakeTarget);
        v("shakeSeconds", shakeSeconds);
        v("shakeDistance", shakeDistance);
        v("wrongSound", wrongSound);
    }

    int OffsetCanvas() const override { return 0; }
    void Init() override;
    Engine::Task DelayedHide() override;

    // False when the request was not taken (one is running, or there is no check to show).
    bool NewControl(ControlCheck check);
    bool NewControl(ControlCheck_Datas check, Datas d);
    void AddAnswer(int value);
    void EraseAnswer();

    TypeCheck type() const { return _type; }
    int answersIndex() const { return _answersIndex; }
    const std::vector<AnswerButton>& answers() const { return _answers; }
    int currentYear() const { return _currentYear; }
    // 1 while the year is asked, 2 while the sum is.
    int step() const { return _step; }
    const SumQuestion& sum() const { return _sum; }
    // Slots in use at this step.
    int needed() const { return _needed; }
    bool locked() const { return _lock.Locked(); }
    const GateLock& lock() const { return _lock; }

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool Start(TypeCheck type);
    Engine::Task DelayedCheck();
    Engine::Task WaitForClose(int request);
    void Check();
    void ResetCheck();
    void EmptySlot(AnswerButton& slot);
    void ClearEntry();
    void AskYear();
    void AskSum();
    void WrongEntry();
    void ShowLock();
    void Shake(float dt);
    std::string NumberWord(int n) const;

    ControlCheck _cb;
    ControlCheck_Datas _cb_d;
    Datas _datas;
    std::vector<AnswerButton> _answers = std::vector<AnswerButton>(4);
    TypeCheck _type = TypeCheck::None;
    int _answersIndex = 0;
    bool _rightAnswer = false;
    int _currentYear = 1970;
    int _request = 0;  // serial of the running request
    int _entry = 0;    // serial of the entry: every digit and erase changes it
    int _step = 1;
    int _needed = 4;
    SumQuestion _sum;
    std::vector<int> _year;  // digits of the right year, while the sum is asked
    GateLock _lock;
    bool _lockLoaded = false;
    float _shaking = 0.0f;  // seconds left of the shake
    Engine::Vec2 _shakeHome{};
};

}  // namespace StudioWorbel::Tools
