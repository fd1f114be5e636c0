// MenuFoldUnfold: the main menu's pop-up book. One world is unfolded at a time; the arrows turn to the
// previous or next world, with wrap-around.
//
//     { "type": "MenuFoldUnfold", "triggerFold": "Fold", "triggerUnfold": "Unfold",
//       "delay": { "limitMin": 0, "limitMax": 5, "min": 0, "max": 1 },
//       "forestItems": [ "#tree", "#bush" ], "underwaterItems": [ "#fish" ], ... }
//
// Each world is a list of animator pieces. Folding or unfolding a world sends the fold or unfold trigger
// to every piece, each after its own delay drawn from [delay.min, delay.max] seconds of game time (frame
// tasks on the CoroutineHolder; a delay of 0 fires inside the call). Unfolding also recolours, at once,
// the ObjectMenu objects found under the world's pieces.
//
// Issuing a fold or unfold for a world cancels its still-pending triggers and clears the opposite trigger
// on its pieces, so the last request for a world wins however fast pages turn. The ObjectMenu objects of a
// folded world take no presses; after an unfold each takes them once its piece's animator has played the
// state `unfoldedState` to the end (see object_menu.h).
//
// Before its first frame: target frame rate 30, the ObjectMenu lookup (`cor`; a piece listed twice is
// logged and its second listing skipped), every world of `levelsOrder` folded, then
// `levelsOrder[current]` unfolded; when a world was opened from the menu earlier in the run (OpenedWorld,
// load_level.h), `current` is that world's page, so the child comes back to the world just played. A page
// turn is two calls from the arrow's events: TurnRight(1) folds the shown world, TurnRight(0) moves `current`
// and unfolds the new one. With an empty `levelsOrder` nothing turns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "game/shared_copy/min_max_slider.h"

namespace StudioWorbel::WorbelColors {

class ObjectMenu;

class MenuFoldUnfold : public Engine::Component {
    ENGINE_OBJECT(MenuFoldUnfold, Engine::Component)
public:
    enum class Levels : int32_t { Forest = 0, Underwater = 1, Candy = 2, Farm = 3 };
    static constexpr int TARGET_FRAME_RATE = 30;

    std::vector<Levels> levelsOrder{Levels::Forest, Levels::Underwater, Levels::Farm, Levels::Candy};
    std::string triggerFold;
    std::string triggerUnfold;
    std::string unfoldedState;  // the pieces' open state; empty: decorations wait for nothing
    MinMaxSlider delay{0.0f, 5.0f, 0.0f, 1.0f};
    std::vector<Engine::Ref<Engine::Animator>> forestItems;
    std::vector<Engine::Ref<Engine::Animator>> underwaterItems;
    std::vector<Engine::Ref<Engine::Animator>> farmItems;
    std::vector<Engine::Ref<Engine::Animator>> candyItems;
    // The ObjectMenu objects under each piece, by the piece's hash code.
    std::unordered_map<int, std::vector<Engine::Ref<ObjectMenu>>> cor;
    int32_t current = 0;  // index into levelsOrder of the shown world

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("levelsOrder", levelsOrder);
        v("triggerFold", triggerFold);
        v("triggerUnfold", triggerUnfold);
        v("unfoldedState", unfoldedState);
        v("delay", delay);
        v("forestItems", forestItems);
        v("underwaterItems", underwaterItems);
        v("farmItems", farmItems);
        v("candyItems", candyItems);
        v("current", current);
    }

    // Folds (`activate` false) or unfolds (`activate` true) one world.
    void SetLevel(Levels level, bool activate);
    // `start` > 0 folds the shown world; otherwise moves one page and unfolds the new world.
    void TurnLeft(int start);
    void TurnRight(int start);

    // The pieces of one world (empty for a value outside the enum).
    std::vector<Engine::Ref<Engine::Animator>>& ItemsOf(Levels level);
    // The shown world; Forest when levelsOrder is empty.
    Levels shownLevel() const;

protected:
    void OnStart() override;

private:
    void Turn(int start, int step);
    void SendTrigger(const Engine::Ref<Engine::Animator>& piece, Levels level, uint32_t generation,
                     const std::string& trigger);

    // Bumped by every SetLevel of a world; a pending trigger fires only while its generation is current.
    std::array<uint32_t, 4> generations_{};
    std::vector<Engine::Ref<Engine::Animator>> none_;
};

}  // namespace StudioWorbel::WorbelColors
