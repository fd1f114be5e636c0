/*
 * Runs a parental gate: it builds a keypad, takes one request at a time, judges what is typed and
 * answers the caller with yes or no. NewControl keeps the callback and Start opens the panel;
 * digits then pass through AddAnswer and DelayedCheck to Check, which moves on to the sum, closes
 * through DelayedHide or ends in WrongEntry. Delayed tasks compare the serials _request and _entry
 * after their wait, to see whether what they were started for still stands. While _type is not
 * None new requests are refused, so it is reset before a callback runs. Init has to come first, as
 * it builds the slots and loads the lock.
 */
#include "toolkit/popup/parental_check_manager.h"

#include <cmath>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/settings.h"
#include "engine/ui/graphic.h"
#include "toolkit/misc/utc_date.h"

namespace StudioWorbel::Tools {

namespace {
using Engine::RectTransform;

// Null for a missing root as well as for one without children; Init then skips that part and
// carries on.
Engine::GameObject* FirstChild(const Engine::Ref<Engine::GameObject>& root) {
    Engine::GameObject* go = root.Get();
    if (!go || go->transform()->childCount() == 0) return nullptr;
    return go->transform()->GetChild(0)->gameObject();
}
}  // namespace

void ParentalCheckManager::Init() {
    Base::Init();
    _answersIndex = 0;
    // A negative count becomes 0 here, since the cast to size_t would turn it into a huge size.
    _answers.assign(static_cast<size_t>(digits > 0 ? digits : 0), AnswerButton{});
    if (Engine::GameObject* slotTemplate = FirstChild(rootAnswers)) {
        for (size_t i = 0; i < _answers.size(); ++i) {
            Engine::GameObject* clone = Engine::GameObject::Instantiate(slotTemplate, rootAnswers.Get());
            clone->SetName(std::to_string(i));
            _answers[i].number = clone->GetComponentInChildren<Engine::Text>(true);
            // An image on the clone itself is passed over: the marker is switched off when a digit
            // is typed, and that would hide the whole slot, digit included.
            for (Engine::Image* image : clone->GetComponentsInChildren<Engine::Image>(true))
                if (image->gameObject() != clone) {
                    _answers[i].marker = image->gameObject();
                    break;
                }
            EmptySlot(_answers[i]);
        }
        // The template may go only after the last copy is made; it is also deactivated so that it
        // does not show beside its copies.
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
                // manager is gone does nothing.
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
    _lock.Load();
    // Until this is set, OnDisable and OnDestroy store nothing, so the zeros of a lock that was
    // not loaded cannot overwrite the saved count.
    _lockLoaded = true;
    if (RectTransform* t = shakeTarget.Get()) _shakeHome = t->anchoredPosition;
    AskYear();
    ShowLock();
}

bool ParentalCheckManager::NewControl(ControlCheck check) {
    if (_type != TypeCheck::None) return false;
    _cb = std::move(check);
    if (Start(TypeCheck::Simple)) return true;
    // Start failed, so _type is still None and the callback may make a new request at once. Moving
    // it out first keeps that request from replacing the function while it runs.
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
    // The callback gets a reference to this local, which stays valid whatever a new request does
    // to _datas.
    Datas datas = std::exchange(_datas, {});
    if (refused) refused(false, datas);
    return false;
}

bool ParentalCheckManager::Start(TypeCheck type) {
    // Without a window to show there is nobody to ask: the caller hears "no" at once.
    if (!isActiveAndEnabled() || !Display()) return false;
    _type = type;
    _rightAnswer = false;
    AskYear();
    ShowLock();
    // Raising the serial makes tasks still waiting for an earlier request stale.
    StartTask(WaitForClose(++_request));
    return true;
}

// Watches the panel itself, so a request also ends when the panel disappears without DelayedHide,
// for example through Hide. Otherwise _type would stay set and NewControl would refuse every later
// request. The serial keeps an old watcher from ending a newer request.
Engine::Task ParentalCheckManager::WaitForClose(int request) {
    co_await Engine::WaitUntil([this] {
        Engine::GameObject* p = panel.Get();
        return !p || !p->activeInHierarchy();
    });
    if (request == _request && _type != TypeCheck::None) ResetCheck();
}

void ParentalCheckManager::AddAnswer(int value) {
    // Digits beyond the last slot are ignored, which also keeps the index inside _answers.
    if (_lock.Locked() || _answersIndex >= _needed) return;
    AnswerButton& slot = _answers[static_cast<size_t>(_answersIndex)];
    slot.value = value;
    if (Engine::GameObject* marker = slot.marker.Get()) marker->SetActive(false);
    if (Engine::Text* number = slot.number.Get()) {
        number->text = std::to_string(value);
        number->gameObject()->SetActive(true);
    }
    ++_answersIndex;
    ++_entry;
    if (_answersIndex == _needed) StartTask(DelayedCheck());
}

void ParentalCheckManager::EraseAnswer() {
    ++_entry;
    // At index 0 the clamp stays at 0 and slot 0 is just emptied again. With no slots at all
    // _needed is 0, and the test below keeps _answers from being read.
    _answersIndex = std::clamp(_answersIndex - 1, 0, _needed);
    if (_answersIndex < _needed) EmptySlot(_answers[static_cast<size_t>(_answersIndex)]);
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
    // Both serials are noted before the wait. If the last digit makes _entry 9, an erase makes it
    // 10 and a new digit 11: the first check finds 9 against 11 and stops, and the one started at
    // 11 goes on.
    const int request = _request;
    const int entry = _entry;
    co_await Engine::WaitForSeconds(delayCheck);
    // A digit or an erase during the pause means the adult is still typing: a correction starts its own
    // check, so this one is stale and reads nothing.
    if (request != _request || entry != _entry || _type == TypeCheck::None) co_return;
    // _rightAnswer holds until ResetCheck, so digits retyped while the window is closing are not
    // judged again.
    if (_answersIndex != _needed || _rightAnswer) co_return;
    Check();
}

// Reads the slots as one decimal number: 1, 9, 8, 4 grow through 1, 19 and 198 to 1984. With a
// _currentYear of 2020 that gives 36, which a range of 18 to 120 accepts, while 2010 gives 10 and
// is wrong. Month and day play no part, so the difference of the years alone decides.
void ParentalCheckManager::Check() {
    int entry = 0;
    for (int i = 0; i < _needed; ++i) entry = entry * 10 + _answers[static_cast<size_t>(i)].value;
    bool right = false;
    if (_step == 2) {
        right = entry == _sum.answer();
    } else {
        const float age = static_cast<float>(_currentYear - entry);
        right = yearRange.min <= age && age <= yearRange.max;
        // A right year alone does not call _lock.Right(): with askSum the count of wrong entries
        // is forgotten only after the sum, so typing a good year between wrong sums does not reset
        // it.
        if (right && askSum) {
            // Copied now, because AskSum clears the slots and sets their values back to 0.
            _year.clear();
            for (int i = 0; i < _needed; ++i) _year.push_back(_answers[static_cast<size_t>(i)].value);
            AskSum();
            return;
        }
    }
    if (right) {
        _rightAnswer = true;
        if (_lockLoaded) _lock.Right();
        for (Selector& s : onRightAnswer) s.Fire();
        StartTask(DelayedHide());
        return;
    }
    WrongEntry();
}

void ParentalCheckManager::WrongEntry() {
    for (Selector& s : onWrongAnswer) s.Fire();
    if (Engine::AudioSource* sound = wrongSound.Get()) sound->Play();
    if (RectTransform* t = shakeTarget.Get()) {
        // During a running shake the target is off its place; taking that position as home would
        // let it drift with each further wrong entry.
        if (_shaking <= 0.0f) _shakeHome = t->anchoredPosition;
        _shaking = shakeSeconds;
    }
    if (_lockLoaded) {
        // The settings are read at each wrong entry, so a change made after start-up counts.
        _lock.lockSeconds = lockSeconds;
        _lock.wrongBeforeLock = wrongBeforeLock;
        _lock.forgiveSeconds = forgiveSeconds;
        _lock.Wrong();
    }
    AskYear();
    // Has to follow Wrong(), which may just have started a lock, so that the keys go dead with
    // this very entry.
    ShowLock();
}

void ParentalCheckManager::ClearEntry() {
    for (AnswerButton& slot : _answers) EmptySlot(slot);
    _answersIndex = 0;
    // Counts as a change of the entry, so a check still waiting on the old digits becomes stale.
    ++_entry;
}

void ParentalCheckManager::AskYear() {
    _step = 1;
    _needed = static_cast<int>(_answers.size());
    _year.clear();
    ClearEntry();
    // AskSum may have hidden the slots beyond the second; their parents are shown again for the
    // year.
    for (const AnswerButton& slot : _answers)
        if (Engine::Text* number = slot.number.Get())
            if (Engine::Transform* parent = number->transform()->parent())
                parent->gameObject()->SetActive(true);
    if (Engine::GameObject* q = yearQuestion.Get()) q->SetActive(true);
    if (Engine::Text* q = sumQuestion.Get()) q->gameObject()->SetActive(false);
}

void ParentalCheckManager::AskSum() {
    constexpr const char* kLastSum = "parentalLastSum";
    _sum = SumQuestion::Draw(Engine::StoredSettings::GetInt(kLastSum, 0), _year);
    // Saved so that the next draw, even after a restart, is given this answer as the last one.
    Engine::StoredSettings::SetInt(kLastSum, _sum.answer());
    _step = 2;
    _needed = std::min(2, static_cast<int>(_answers.size()));
    ClearEntry();
    for (size_t i = 0; i < _answers.size(); ++i)
        if (Engine::Text* number = _answers[i].number.Get())
            if (Engine::Transform* parent = number->transform()->parent())
                parent->gameObject()->SetActive(static_cast<int>(i) < _needed);
    if (Engine::GameObject* q = yearQuestion.Get()) q->SetActive(false);
    if (Engine::Text* q = sumQuestion.Get()) {
        std::string text = "{0} + {1}";
        TranslationData data = sumText;
        if (!data.reference) data.reference = TranslationAsset::LoadBuiltIn();
        if (data.category >= 0)
            if (auto t = data.ToString(); t && !t->empty()) text = *t;
        // Replaces the first occurrence of each placeholder, 3 being the length of "{0}". With 7
        // and 5 and no number words, "{0} + {1}" becomes "7 + 5".
        for (auto [key, n] : {std::pair{"{0}", _sum.a}, std::pair{"{1}", _sum.b}})
            if (size_t at = text.find(key); at != std::string::npos) text.replace(at, 3, NumberWord(n));
        q->text = text;
        if (data.reference)
            if (std::string font = data.reference->GetActiveFont(); !font.empty()) q->fontPath = font;
        q->gameObject()->SetActive(true);
    }
}

std::string ParentalCheckManager::NumberWord(int n) const {
    // The list starts at the word for 1, so n is found at n - 1. Zero, numbers past the end of the
    // list and empty translations come out as digits.
    if (n >= 1 && n <= static_cast<int>(numberWords.size())) {
        TranslationData data = numberWords[static_cast<size_t>(n - 1)];
        if (!data.reference) data.reference = TranslationAsset::LoadBuiltIn();
        if (auto t = data.ToString(); t && !t->empty()) return *t;
    }
    return std::to_string(n);
}

void ParentalCheckManager::ShowLock() {
    const bool locked = _lock.Locked();
    if (Engine::GameObject* picture = lockPicture.Get()) picture->SetActive(locked);
    if (RectTransform* fill = lockFill.Get()) {
        fill->anchorMin = {0.0f, 0.0f};
        // The bar's width follows the right anchor: 3 seconds left of a 10 second lock put it at
        // 0.3, and without a lock it is at 0.
        fill->anchorMax = {_lock.LeftFraction(), 1.0f};
    }
    if (Engine::GameObject* keys = rootButtons.Get())
        for (Engine::Button* key : keys->GetComponentsInChildren<Engine::Button>(true))
            key->SetInteractable(!locked);
}

void ParentalCheckManager::Shake(float dt) {
    RectTransform* t = shakeTarget.Get();
    if (!t || _shaking <= 0.0f) return;
    _shaking = std::max(0.0f, _shaking - dt);
    // Three swings that die away, as a head shaken "no".
    const float done = shakeSeconds > 0.0f ? 1.0f - _shaking / shakeSeconds : 1.0f;
    // With 0.4 seconds in all and 0.3 left, done is 0.25, the sine of 1.5 pi is -1 and the offset
    // is 24 * -1 * 0.75 = -18. When the time is used up, the next line sets the home position
    // exactly.
    const float offset = shakeDistance * std::sin(done * 6.0f * 3.14159265f) * (1.0f - done);
    t->anchoredPosition = {_shakeHome.x + (_shaking > 0.0f ? offset : 0.0f), _shakeHome.y};
}

void ParentalCheckManager::Update() {
    // Unscaled time keeps the shake and the lock running when game time is slowed or stopped.
    const float dt = Engine::Time::unscaledDeltaTime();
    Shake(dt);
    if (!_lockLoaded) return;
    const bool wasLocked = _lock.Locked();
    _lock.forgiveSeconds = forgiveSeconds;
    _lock.Advance(dt);
    // wasLocked covers the frame in which the lock ends: one more ShowLock is needed there to hide
    // the picture and enable the keys.
    if (wasLocked || _lock.Locked()) ShowLock();
}

Engine::Task ParentalCheckManager::DelayedHide() {
    co_await BaseDelayedHide();
    // The callback is taken before it runs, so a second closing sequence of the same request (a close
    // button pressed in the frame of the right entry) finds nothing to deliver.
    const bool pass = _rightAnswer;
    // All three are moved into locals because ResetCheck below clears the members.
    ControlCheck cb = std::exchange(_cb, nullptr);
    ControlCheck_Datas cbDatas = std::exchange(_cb_d, nullptr);
    Datas datas = std::exchange(_datas, {});
    const TypeCheck type = _type;
    if (type == TypeCheck::None) co_return;
    // Comes before the callback, so that the callback can start a new request and have it accepted
    // without this reset wiping it out.
    ResetCheck();
    if (type == TypeCheck::Datas && cbDatas)
        cbDatas(pass, datas);
    else if (type == TypeCheck::Simple && cb)
        cb(pass);
}

// Drops the callbacks without calling them; whoever still owes an answer must take them out first,
// as DelayedHide does.
void ParentalCheckManager::ResetCheck() {
    _type = TypeCheck::None;
    AskYear();
    _cb = nullptr;
    _cb_d = nullptr;
    _datas.clear();
    _rightAnswer = false;
}

void ParentalCheckManager::OnDisable() {
    Base::OnDisable();
    ResetCheck();
    if (_lockLoaded) _lock.Store();
    _shaking = 0.0f;
    // Update does not run on a disabled component, so a shake cut short is put back in place here.
    if (RectTransform* t = shakeTarget.Get()) t->anchoredPosition = _shakeHome;
}

void ParentalCheckManager::OnDestroy() {
    if (_lockLoaded) _lock.Store();
    Base::OnDestroy();
}

ENGINE_REGISTER(ParentalCheckManager) {
    type.Method("AddAnswer", &ParentalCheckManager::AddAnswer);
    type.Method("EraseAnswer", &ParentalCheckManager::EraseAnswer);
}

}  // namespace StudioWorbel::Tools
