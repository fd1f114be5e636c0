// ParentalCheckManager: the pop-up in front of every action meant for adults (store pages, web links,
// mail, rating, the promotion of other apps).
//
//     ParentalCheckManager::Instance()->NewControl([](bool pass) { if (pass) UrlOpener::Open(link); });
//
// The adult types a year of birth on a ten-digit keypad; when the age it gives (this UTC year minus the
// entry) lies within `yearRange` (both ends included) the pop-up closes and the callback gets true. A wrong
// entry fires `onWrongAnswer` and is erased; there is no limit on attempts. Closing the pop-up (its close
// buttons, the back key) delivers false. One request at a time: a request made while one is running is
// dropped and its callback never runs. Each request calls its callback exactly once, even when a right
// entry and a close land in the same frame. The check runs `delayCheck` seconds after the last digit, and
// only if every slot is still filled then (an erase in that moment means the adult is correcting).
//
// Scene data: `rootAnswers`' first child is the digit-slot template (a text label for the digit and an
// image child shown while the slot is empty), `rootButtons`' first child the key template (a button with a
// label), `buttonErase` holds the erase button. Init clones one slot per digit and the keys 0..9, then
// destroys the templates. A check with no panel (a scene that carries none) answers false at once.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "engine/ui/text.h"
#include "toolkit/containers/min_max_slider.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/popup/pop_up_base.h"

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

protected:
    void OnDisable() override;

private:
    bool Start(TypeCheck type);
    Engine::Task DelayedCheck();
    Engine::Task WaitForClose(int request);
    void Check();
    void ResetCheck();
    void EmptySlot(AnswerButton& slot);

    ControlCheck _cb;
    ControlCheck_Datas _cb_d;
    Datas _datas;
    std::vector<AnswerButton> _answers = std::vector<AnswerButton>(4);
    TypeCheck _type = TypeCheck::None;
    int _answersIndex = 0;
    bool _rightAnswer = false;
    int _currentYear = 1970;
    int _request = 0;  // serial of the running request
};

}  // namespace StudioWorbel::Tools
