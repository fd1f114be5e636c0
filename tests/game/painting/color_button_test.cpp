/*
 * Drives colour buttons, the menu palette and two particle components and checks what each of them
 * shows. A button and the painter share the selected colour: a press changes it and plays the
 * select animator at once, while the button left behind notices on a later frame and plays its
 * deselect animator. Objects with settings are built inactive and switched on once these are in
 * place, and a painter gets a frame to register before the scene relies on it.
 */
#include <gtest/gtest.h>

#include "../../toolkit/misc/animator_fixture.h"
#include "engine/core/reflect.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/painting/color_button.h"
#include "game/painting/colors_menu.h"
#include "game/painting/particle_color.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "painting_fixture.h"

using namespace Engine;
using namespace PaintingTesting;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

// Whether the animator's "Go" trigger was set since the last look; puts it back to "Idle".
bool Played(Animator* a) {
    // The answer is kept before the animator is rewound, so one trigger is reported by one call. A
    // second look at the same animator gives true only if it fired again.
    const bool fired = Fired(a);
    if (fired) {
        a->Play("Idle");
        a->Advance(0.01f);
    }
    return fired;
}

// A touchable that only counts what it is sent.
class PendingPress : public Component, public ITouchableAndRelease {
    ENGINE_OBJECT(PendingPress, Component)
public:
    int cancels = 0;
    int IdInterraction() const override { return 0; }
    bool Enabled() const override { return true; }
    void Enabled(bool) override {}
    void OnPress(const PointerData&) override {}
    void OnRelease(const PointerData& pe) override { cancels += pe.type == PointerData::TypeEvent::Cancel; }
};
ENGINE_REGISTER(PendingPress) {}

class ColorButtonTest : public PaintingTest {
protected:
    struct Made {
        ColorButton* button;
        Animator* select;
        Animator* deselect;
    };
    Made MakeButton(const std::string& color, bool isDefault = false) {
        GameObject* go = GameObject::Create(color + "Button");
        // Whatever the components do when they are switched on must already see the colour, the
        // default flag and both animator links, so the object stays inactive until they are filled
        // in.
        go->SetActive(false);
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        auto* b = go->AddComponent<ColorButton>();
        b->colorToUse = color;
        b->defaultButton = isDefault;
        Animator* sel = MakeAnimated(color + "Select");
        Animator* desel = MakeAnimated(color + "Deselect");
        b->onClick.item = sel->gameObject();
        b->onClick.trigger = "Go";
        b->onDeselect.item = desel->gameObject();
        b->onDeselect.trigger = "Go";
        go->SetActive(true);
        return {b, sel, desel};
    }
};

TEST_F(ColorButtonTest, SelectingAnotherColourDeselectsThePreviousButtonOnce) {
    MakePainter();
    Made red = MakeButton("Red", true);
    Made blue = MakeButton("Blue");
    Frame();  // set-up: images tinted, the default button selects red
    EXPECT_EQ(red.button->GetComponent<Image>()->color, kRed);
    EXPECT_EQ(blue.button->GetComponent<Image>()->color, kBlue);
    EXPECT_EQ(painter->selectedColor(), "Red");
    EXPECT_TRUE(Played(red.select));

    blue.button->GetComponent<Button>()->Press();  // through the UI button's click list
    EXPECT_EQ(painter->selectedColor(), "Blue");
    EXPECT_TRUE(Played(blue.select));
    EXPECT_FALSE(Played(red.deselect));  // the wait looks once per frame
    Frame();
    EXPECT_TRUE(Played(red.deselect));
    // A wait that failed to end would fire again in these frames. Blue is still selected, so its
    // own deselect animator has to stay still too.
    Frames(3);
    EXPECT_FALSE(Played(red.deselect));
    EXPECT_FALSE(Played(red.select));
    EXPECT_FALSE(Played(blue.deselect));
}

// With White both the default and already selected, neither the start nor a press is a change, so
// no animator plays; the press still reaches the touch manager and cancels what is held.
TEST_F(ColorButtonTest, PressingTheSelectedColourOnlyCancelsPendingPresses) {
    MakePainter();
    GameObject* tgo = GameObject::Create("Touch");
    auto* touch = tgo->AddComponent<TouchEventManager>();
    Made white = MakeButton("White", true);  // the base colour: selected already at start
    Frame();
    EXPECT_FALSE(Played(white.select));

    auto* pending = GameObject::Create("Pending")->AddComponent<PendingPress>();
    touch->OnRelease.Add(TouchEventManager::ReleaseHandler(pending));
    white.button->OnClick();
    EXPECT_EQ(pending->cancels, 1);
    Frame();
    EXPECT_FALSE(Played(white.select));
    EXPECT_FALSE(Played(white.deselect));
}

TEST_F(ColorButtonTest, DeselectWaitDoesNotCreateAPainter) {
    MakePainter();
    Made red = MakeButton("Red");
    Frame();
    red.button->OnClick();
    Object::Destroy(painter->gameObject());  // the level is left before another colour is chosen
    Frames(3);
    EXPECT_EQ(Painter::Existing(), nullptr);
    // Existing() gives null for a painter that has not had its first frame, so the objects
    // themselves are searched as well.
    for (GameObject* go : Runtime::Current().AllObjects()) EXPECT_EQ(go->GetComponent<Painter>(), nullptr);
    EXPECT_FALSE(Played(red.deselect));

    // A destroyed button's wait ends without playing anything when a painter shows up again.
    Object::Destroy(red.button->gameObject());
    Frame();
    // A new painter starts on its base colour, White, not Red, which is just the condition a
    // surviving wait would be looking for.
    MakePainter();
    Frames(2);
    EXPECT_FALSE(Played(red.deselect));
}

// ---- menu palette and particle colours ----

TEST_F(PaintingTest, MenuPaletteDrawsFromItsColoursOrGivesMagenta) {
    auto* menu = GameObject::Create("MenuPalette")->AddComponent<ColorsMenu>();
    EXPECT_EQ(menu->GetColor(), Rgba::Magenta);
    menu->colors = {kRed, kBlue};
    for (int i = 0; i < 20; ++i) {
        const Rgba c = menu->GetColor();
        EXPECT_TRUE(c == kRed || c == kBlue);
    }
    menu->PaintHere({1, 2, 3});  // no feedback component: nothing happens
}

TEST_F(PaintingTest, ParticleColourFollowsTheSelectionOrTheLastFill) {
    // Green marks an untouched effect, as the cases expect red or purple when a colour is applied.
    // The colour is read straight after activation with no frame between, so it must be set during
    // activation.
    auto makeEffect = [](ParticleColor::ColorType type) {
        GameObject* go = GameObject::Create("Effect");
        go->SetActive(false);
        go->AddComponent<ParticleSystem>()->startColor = kGreen;
        go->AddComponent<ParticleColor>()->typeColor = type;
        go->SetActive(true);
        return go->GetComponent<ParticleSystem>();
    };
    // Without a painter nothing changes, and none is created.
    EXPECT_EQ(makeEffect(ParticleColor::ColorType::SelectedColor)->startColor, kGreen);
    EXPECT_EQ(Painter::Existing(), nullptr);

    MakePainter();
    Frame();
    painter->SelectColor("Red");
    EXPECT_EQ(makeEffect(ParticleColor::ColorType::SelectedColor)->startColor, kRed);
    EXPECT_EQ(makeEffect(ParticleColor::ColorType::MixColor)->startColor, kGreen);  // no fill yet
    painter->SelectColor("Blue");
    // Blue over Red matches the rule Purple = Red + Blue, and the mix is remembered even though no
    // part was filled; the effect reads that memory, not the selected Blue.
    painter->MixColor("Red");
    EXPECT_EQ(makeEffect(ParticleColor::ColorType::MixColor)->startColor, kPurple);
}

TEST_F(PaintingTest, ParticleStartTimerReplaysTheEffectAfterItsDelay) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    auto* system = go->AddComponent<ParticleSystem>();
    system->playOnAwake = true;
    auto* timer = go->AddComponent<ParticleStartTimer>();
    timer->fixedTimeStart = 0.1f;
    go->SetActive(true);
    // The timer overrides playOnAwake: the effect is silent on activation and after three frames,
    // and plays by the seventh, when the 0.1 s have gone by.
    EXPECT_FALSE(system->isPlaying());
    Frames(3);
    EXPECT_FALSE(system->isPlaying());
    Frames(4);
    EXPECT_TRUE(system->isPlaying());

    GameObject* rnd = GameObject::Create("Random");
    rnd->SetActive(false);
    rnd->AddComponent<ParticleSystem>();
    auto* rt = rnd->AddComponent<ParticleStartTimer>();
    rt->randomStart = true;
    rnd->SetActive(true);
    EXPECT_GE(rt->delay(), 0.5f);
    EXPECT_LE(rt->delay(), 2.0f);
    Object::Destroy(rnd);  // gone before its delay: the timer must not touch it
    Frames(120);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
