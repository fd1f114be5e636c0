/*
 * Builds the panel's rows once, on creation, and lets a row's result be picked as a colour.
 * ColorMix takes the painter's rules, shuffles and cuts the list as set, then gives each remaining
 * rule to the Mixture in its row. Mixture keeps the result's name beside its colours because
 * PickResult later searches the palette by name.
 */
#include "game/painting/color_mix.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "game/painting/color_button.h"
#include "game/painting/painter.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

void Mixture::SetColors(Engine::Rgba c1, Engine::Rgba c2, Engine::Rgba r) {
    if (color1) color1->color = c1;
    if (color2) color2->color = c2;
    if (result) result->color = r;
}

void Mixture::PickResult() {
    if (resultColor.empty()) return;
    for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (ColorButton* b : go->GetComponents<ColorButton>()) {
            // A hidden or disabled palette button does not count, so the search can fail and fall
            // through to the painter below. The first match ends it.
            if (b->colorToUse != resultColor || !b->isActiveAndEnabled()) continue;
            b->OnClick();
            return;
        }
    }
    if (Painter* painter = Painter::Existing()) painter->SelectColor(resultColor);
}

void ColorMix::OnCreate() {
    Painter* painter = Painter::Instance();
    if (!painter || !toCopy) return;
    std::vector<ColorResult> rules = painter->Result();
    // The engine's generator, so a run started with a seed (--seed) shows the same panel every time.
    if (random && rules.size() > 1) {
        // Slot i swaps with a random slot from i onwards: with 4 rules i runs 0 to 2, and the last
        // slot keeps what is left. Shuffling before the cut lets any rule make it into a short
        // panel.
        for (size_t i = 0; i + 1 < rules.size(); ++i) {
            const int j = Engine::Random::Range(static_cast<int>(i), static_cast<int>(rules.size()));
            std::swap(rules[i], rules[static_cast<size_t>(j)]);
        }
    }
    size_t count = rules.size();
    // With 5 rules, `instances` 3 gives 3 rows and 8 gives 5.
    if (instances > 0) count = std::min(count, static_cast<size_t>(instances));
    for (size_t k = 0; k < count; ++k) {
        const ColorResult& rule = rules[k];
        Engine::GameObject* row =
            k == 0 ? toCopy.Get() : Engine::GameObject::Instantiate(toCopy.Get(), gameObject());
        // Row 0 is already renamed and coloured when clones are made, so the steps below set these
        // again on every row.
        row->SetName("Mixture(" + rule.iprimary + " + " + rule.isecondary + " = " + rule.iresult + ")");
        rows_.push_back(row);
        if (auto* mixture = row->GetComponentInChildren<Mixture>(true)) {
            mixture->resultColor = rule.iresult;
            mixture->SetColors(painter->GetColor(rule.iprimary), painter->GetColor(rule.isecondary),
                               painter->GetColor(rule.iresult));
        }
    }
}

void ColorMix::OnEnable() {
    if (auto* touch = TouchEventManager::Existing("ColorMix")) touch->Pause();
}

void ColorMix::OnDisable() {
    // Only the registered manager: tear-down must not create one.
    if (auto* touch = TouchEventManager::Existing()) touch->Resume();
}

void ColorMix::OnDestroy() {
    OnDisable();
}

ENGINE_REGISTER(Mixture) {
    type.Method("PickResult", &Mixture::PickResult);
}
ENGINE_REGISTER(ColorMix) {}

}  // namespace StudioWorbel::WorbelColors
