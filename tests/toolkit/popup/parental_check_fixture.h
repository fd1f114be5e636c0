// The parental check built as a scene holds it: a root with canvas and scaler, a panel with digit slots,
// keys, an erase and a close button. Settings are wiped around each test (the check stores its lock).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/parental_check_manager.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace parental_check_fixture {
// Passing false to SetParent keeps the local placement, so the child sits relative to its parent
// instead of holding its world position.
inline GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

inline Button* MakeButton(GameObject* parent, const char* name) {
    GameObject* go = Child(parent, name);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}
}  // namespace parental_check_fixture

using namespace parental_check_fixture;

class ParentalCheckTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetQuitRequest();
        StoredSettings::DeleteAll();
        // Fixes the year at 2026 so that the accepted birth years do not move with the real
        // calendar.
        UtcDate::SetToday(UtcDate{2026, 100});
        root = GameObject::Create("ParentalCheck");
        // The root stays inactive until every reference below is set, so the check never becomes
        // active half wired.
        root->SetActive(false);
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* panel = Child(root, "Panel");
        GameObject* answers = Child(panel, "Answers");
        // Only one slot and one key are made here. They serve as templates from which the check
        // builds its four slots and ten digit keys.
        GameObject* slot = Child(answers, "Slot");
        slot->AddComponent<Image>();
        Child(slot, "Number")->AddComponent<Text>();
        Child(slot, "Marker")->AddComponent<Image>();
        GameObject* keys = Child(panel, "Keys");
        Button* key = MakeButton(keys, "Key");
        Child(key->gameObject(), "Label")->AddComponent<Text>();
        erase = MakeButton(panel, "Erase");
        close = MakeButton(panel, "Close");
        check = root->AddComponent<ParentalCheckManager>();
        check->panel = panel;
        check->rootAnswers = answers;
        check->rootButtons = keys;
        check->buttonErase = erase->gameObject();
        check->buttonsQuit.push_back(close);
        // With today in 2026, ages 18 to 100 mean birth years from 1926 to 2008, both included.
        check->yearRange.min = 18;
        check->yearRange.max = 100;
        check->yearQuestion = Child(panel, "YearQuestion");
        check->sumQuestion = Child(panel, "SumQuestion")->AddComponent<Text>();
        check->lockPicture = Child(panel, "Lock");
        check->lockFill = Child(check->lockPicture.Get(), "Fill")->GetComponent<RectTransform>();
        check->shakeTarget = answers->GetComponent<RectTransform>();
        root->SetActive(true);
        Frame();
        keysRoot = keys;
    }
    // Clears the quit request and the stored lock again, so a test that quits or locks the keypad
    // leaves nothing for the next one.
    void TearDown() override {
        Application::ResetQuitRequest();
        StoredSettings::DeleteAll();
        EngineTest::TearDown();
    }
    // Finds a key by its object's name, which is the digit itself. The lookup is not checked, so
    // digit must be 0 to 9.
    Button* Key(int digit) {
        GameObject* go = keysRoot->transform()->Find(std::to_string(digit))->gameObject();
        return go->GetComponent<Button>();
    }
    // Presses all keys without a frame between them; the text may hold digits only.
    void Type(const std::string& digits) {
        for (char c : digits) Key(c - '0')->Press();
    }
    // 50 frames of 0.02 s make 1 s of game time.
    void Settle() { Frames(50, 0.02f); }  // check delay and close delay

    GameObject* root = nullptr;
    GameObject* keysRoot = nullptr;
    Button* close = nullptr;
    Button* erase = nullptr;
    ParentalCheckManager* check = nullptr;
    // Gets one entry per callback, so its size shows how often a request was answered and not just
    // how.
    std::vector<bool> results;
    // The callback holds a pointer to this fixture and must not be called once the test object is
    // gone.
    ParentalCheckManager::ControlCheck Recorder() {
        return [this](bool pass) { results.push_back(pass); };
    }
};
