/*
 * Runs one age question at a time as a small state machine over `_type`. NewControl stores the
 * callback, Start shows the window and marks the request as running, key presses fill `_answers`
 * up to `_answersIndex`, and a full entry leads through DelayedCheck to Check. A right answer goes
 * on to DelayedHide, which hides the window, resets the state and then reports. WaitForClose and
 * DelayedCheck each remember the serial in `_request`, so a coroutine that outlives its request
 * leaves the next one alone.
 */
#include "toolkit/popup/parental_check_manager.h"

#include <string>

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "toolkit/misc/utc_date.h"

namespace StudioWorbel::Tools {

namespace {
// Null stands for a missing root as well as for one without children; Init then skips that part of
// the keypad.
Engine::GameObject* FirstChild(const Engine::Ref<Engine::GameObject>& root) {
    Engine::GameObject* go = root.Get();
    if (!go || go->transform()->childCount() == 0) return nullptr;
    return go->transform()->GetChild(0)->gameObject();
}
}  // namespace

void ParentalCheckManager::Init() {
    Base::Init();
    _answersIndex = 0;
    // A negative `digits` counts as zero. With no slots AddAnswer returns at once, so no entry can
    // be completed.
    _answers.assign(static_cast<size_t>(digits > 0 ? digits : 0), AnswerButton{});
    if (Engine::GameObject* slotTemplate = FirstChild(rootAnswers)) {
        for (size_t i = 0; i < _answers.size(); ++i) {
            Engine::GameObject* clone = Engine::GameObject::Instantiate(slotTemplate, rootAnswers.Get());
            clone->SetName(std::to_string(i));
            _answers[i].number = clone->GetComponentInChildren<Engine::Text>(true);
            // The clone's own image is passed over, so a background on the slot's root is not
            // taken for the empty marker; the first image on a child is used.
            for (Engine::Image* image : clone->GetComponentsInChildren<Engine::Image>(true))
                if (image->gameObject() != clone) {
                    _answers[i].marker = image->gameObject();
                    break;
                }
            EmptySlot(_answers[i]);
        }
        Engine::Object::Destroy(slotTemplate);
        slotTemplate->SetActive(false);
    }
    if (Engine::GameObject* keyTemplate = FirstChild(rootButtons)) {
        for (int digit = 0; digit <= 9; ++digit) {
            Engine::GameObject* clone = Engine::GameObject::Instantiate(keyTemplate, rootButtons.Get());
            clone->SetName(std::to_string(digit));
            if (auto* text = clone->GetComponentInChildren<Engine::Text>(true)) text->text = clone->name();
            if (auto* button = clone->GetComponentInChildren<Engine::Button>(true)) {
                // The listener holds a Ref instead of `this`, so a click that comes after the
                // pop-up is gone does nothing.
                Engine::Ref<ParentalCheckManager> self(this);
                button->onClick.AddListener([self, digit] {
                    if (ParentalCheckManager* check = self.Get()) check->AddAnswer(digit);
                });
            }
        }
        Engine::Object::Destroy(keyTemplate);
        keyTemplate->SetActive(false);
    }
    if (Engine::GameObject* erase = buttonErase.Get())
        if (auto* button = erase->GetComponentInChildren<Engine::Button>()) {
            Engine::Ref<ParentalCheckManager> self(this);
            button->onClick.AddListener([self] {
                if (ParentalCheckManager* check = self.Get()) check->EraseAnswer();
            });
        }
    _type = TypeCheck::None;
    _currentYear = UtcDate::Today().year;
}

// Two different cases return false: while a check is running `check` is discarded uncalled, but
// when Start fails it is called with false first.
bool ParentalCheckManager::NewControl(ControlCheck check) {
    if (_type != TypeCheck::None) return false;
    _cb = std::move(check);
    if (Start(TypeCheck::Simple)) return true;
    // The member is emptied before the call, so a callback that places a new request at once does
    // not have it overwritten afterwards.
    ControlCheck refused = std::exchange(_cb, nullptr);
    if (refused) refused(false);
    return false;
}

bool ParentalCheckManager::NewControl(ControlCheck_Datas check, Datas d) {
    if (_type != TypeCheck::None) return false;
    _cb_d = std::move(check);
    _datas = std::move(d);
    if (Start(TypeCheck::Datas)) return true;
    ControlCheck_Datas refused = std::exchange(_cb_d, nullptr);
    Datas datas = std::exchange(_datas, {});
    if (refused) refused(false, datas);
    return false;
}

bool ParentalCheckManager::Start(TypeCheck type) {
    // Without a window to show there is nobody to ask: the caller hears "no" at once.
    if (!isActiveAndEnabled() || !Display()) return false;
    // Set only after Display succeeded, so a failed start leaves the manager free for the next
    // request.
    _type = type;
    _rightAnswer = false;
    StartTask(WaitForClose(++_request));
    return true;
}

// Frees the manager when the window disappears without a reset, since a `_type` left set would
// make NewControl turn down later requests. If the state is already reset, or a newer request has
// raised the serial, it does nothing.
Engine::Task ParentalCheckManager::WaitForClose(int request) {
    co_await Engine::WaitUntil([this] {
        Engine::GameObject* p = panel.Get();
        return !p || !p->activeInHierarchy();
    });
    if (request == _request && _type != TypeCheck::None) ResetCheck();
}

// Digits fill the slots from the first on, and presses beyond the last slot are ignored. The last
// digit starts a delayed check instead of an immediate one, which leaves a moment to erase it.
void ParentalCheckManager::AddAnswer(int value) {
    if (_answersIndex >= static_cast<int>(_answers.size())) return;
    AnswerButton& slot = _answers[static_cast<size_t>(_answersIndex)];
    slot.value = value;
    if (Engine::GameObject* marker = slot.marker.Get()) marker->SetActive(false);
    if (Engine::Text* number = slot.number.Get()) {
        number->text = std::to_string(value);
        number->gameObject()->SetActive(true);
    }
    ++_answersIndex;
    if (_answersIndex == static_cast<int>(_answers.size())) StartTask(DelayedCheck());
}

void ParentalCheckManager::EraseAnswer() {
    // `_answersIndex` is the next free slot, so it steps back before emptying: with two digits
    // typed it is 2, and slot 1 is cleared. At 0 the clamp holds it there and slot 0 is just
    // emptied again.
    _answersIndex = std::clamp(_answersIndex - 1, 0, static_cast<int>(_answers.size()));
    if (_answersIndex < static_cast<int>(_answers.size()))
        EmptySlot(_answers[static_cast<size_t>(_answersIndex)]);
}

void ParentalCheckManager::EmptySlot(AnswerButton& slot) {
    slot.value = 0;
    if (Engine::GameObject* marker = slot.marker.Get()) marker->SetActive(true);
    if (Engine::Text* number = slot.number.Get()) {
        number->gameObject()->SetActive(false);
        number->text = "0";
    }
}

Engine::Task ParentalCheckManager::DelayedCheck() {
    const int request = _request;
    co_await Engine::WaitForSeconds(delayCheck);
    // An erase during the pause means the adult is still typing: read only a complete entry.
    if (request != _request || _type == TypeCheck::None) co_return;
    if (_answersIndex != static_cast<int>(_answers.size())) co_return;
    Check();
}

void ParentalCheckManager::Check() {
    int entry = 0;
    // The slots are read as decimal digits, first slot highest: 1, 9, 8, 0 gives 1, 19, 198, 1980.
    // In 2024 that is an age of 44, inside the default 18 to 120; a year in the future gives a
    // negative age and fails there.
    for (const AnswerButton& slot : _answers) entry = entry * 10 + slot.value;
    const float age = static_cast<float>(_currentYear - entry);
    if (yearRange.min <= age && age <= yearRange.max) {
        _rightAnswer = true;
        for (Selector& s : onRightAnswer) s.Fire();
        StartTask(DelayedHide());
        return;
    }
    for (Selector& s : onWrongAnswer) s.Fire();
    // Each slot is filled when Check runs, so one erase per slot takes the index from 4 back to 0
    // with the default four digits.
    for (size_t i = 0; i < _answers.size(); ++i) EraseAnswer();
}

// A right entry, the close buttons and the back key all end in this sequence; `_rightAnswer` is
// what tells them apart.
Engine::Task ParentalCheckManager::DelayedHide() {
    co_await BaseDelayedHide();
    // The callback is taken before it runs, so a second closing sequence of the same request (a close
    // button pressed in the frame of the right entry) finds nothing to deliver.
    const bool pass = _rightAnswer;
    ControlCheck cb = std::exchange(_cb, nullptr);
    ControlCheck_Datas cbDatas = std::exchange(_cb_d, nullptr);
    Datas datas = std::exchange(_datas, {});
    const TypeCheck type = _type;
    if (type == TypeCheck::None) co_return;
    // The reset comes before the callback, so `_type` is None by then and the callback may itself
    // ask for a new check.
    ResetCheck();
    if (type == TypeCheck::Datas && cbDatas)
        cbDatas(pass, datas);
    else if (type == TypeCheck::Simple && cb)
        cb(pass);
}

void ParentalCheckManager::ResetCheck() {
    _type = TypeCheck::None;
    for (AnswerButton& slot : _answers) EmptySlot(slot);
    _answersIndex = 0;
    _cb = nullptr;
    _cb_d = nullptr;
    _datas.clear();
    _rightAnswer = false;
}

// Clearing the state here lets a new request be accepted once the object is enabled again.
void ParentalCheckManager::OnDisable() {
    Base::OnDisable();
    ResetCheck();
}

ENGINE_REGISTER(ParentalCheckManager) {
    type.Method("AddAnswer", &ParentalCheckManager::AddAnswer);
    type.Method("EraseAnswer", &ParentalCheckManager::EraseAnswer);
}

}  // namespace StudioWorbel::Tools
