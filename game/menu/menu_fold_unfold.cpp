/*
 * Runs a book of world pages whose pieces fold and unfold by animator triggers. OnStart maps each
 * piece to the ObjectMenus under it, folds every listed page and unfolds one. SetLevel switches a
 * page's menus at once but sends each piece's trigger after a random delay, and a generation
 * number per page voids triggers that a later switch has overtaken. Turning a page takes two calls
 * of Turn: one folds the current page, the next moves on and unfolds.
 */
#include "game/menu/menu_fold_unfold.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "game/menu/load_level.h"
#include "game/painting/object_menu.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"

namespace Engine {
template <>
struct EnumNames<StudioWorbel::WorbelColors::MenuFoldUnfold::Levels> {
    // OnStart compares these with the opened scene's name, so they must be spelled like the scenes
    // and stand in the enum's order.
    static constexpr std::array<const char*, 4> names{"Forest", "Underwater", "Candy", "Farm"};
};
}  // namespace Engine

namespace StudioWorbel::WorbelColors {

namespace {

size_t IndexOf(MenuFoldUnfold::Levels level) {
    return static_cast<size_t>(level);
}

// Guards the lookups by IndexOf: a value outside the enum would read past the names and the
// generations.
bool IsLevel(MenuFoldUnfold::Levels level) {
    return level >= MenuFoldUnfold::Levels::Forest && level <= MenuFoldUnfold::Levels::Farm;
}

// C++ keeps the sign in %, so -1 of 4 is first -1, then 3 after adding the count. `count` must not
// be 0; callers rule out an empty list first.
int Wrap(int value, int count) {
    return ((value % count) + count) % count;
}

}  // namespace

std::vector<Engine::Ref<Engine::Animator>>& MenuFoldUnfold::ItemsOf(Levels level) {
    switch (level) {
        case Levels::Forest:
            return forestItems;
        case Levels::Underwater:
            return underwaterItems;
        case Levels::Candy:
            return candyItems;
        case Levels::Farm:
            return farmItems;
    }
    // Handed out by reference, so whatever an earlier caller put in is cleared first.
    none_.clear();
    return none_;
}

MenuFoldUnfold::Levels MenuFoldUnfold::shownLevel() const {
    if (levelsOrder.empty()) return Levels::Forest;
    return levelsOrder[static_cast<size_t>(Wrap(current, static_cast<int>(levelsOrder.size())))];
}

void MenuFoldUnfold::OnStart() {
    Engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);

    cor.clear();
    for (auto* items : {&forestItems, &farmItems, &underwaterItems, &candyItems}) {
        for (const Engine::Ref<Engine::Animator>& piece : *items) {
            Engine::Animator* animator = piece.Get();
            if (!animator) continue;
            if (cor.count(animator->GetHashCode())) {
                Engine::Log::Error("MenuFoldUnfold: the piece \"" + animator->gameObject()->name() +
                                   "\" is listed twice; its second listing is skipped");
                continue;
            }
            // The entry is made even for a piece without menus, so a second listing of it is still
            // noticed.
            std::vector<Engine::Ref<ObjectMenu>>& menus = cor[animator->GetHashCode()];
            for (ObjectMenu* menu : GameActions::GetComponentsHierarchy<ObjectMenu>(animator->gameObject())) {
                menu->SetPage(animator, unfoldedState);
                menus.emplace_back(menu);
            }
        }
    }

    // All pages are folded before one is unfolded. The unfold below raises that page's generation
    // again, so its own fold triggers still waiting are dropped.
    for (Levels world : levelsOrder) SetLevel(world, false);
    if (levelsOrder.empty()) return;
    // A designer's out-of-range page is taken modulo the page count rather than read past the list.
    current = Wrap(current, static_cast<int>(levelsOrder.size()));
    // Back from a world, the book opens on that world's page.
    const std::string& opened = OpenedWorld::Instance()->scene;
    // Before any world is opened the name is empty and matches no page, so the designer's page
    // stays.
    for (size_t i = 0; i < levelsOrder.size(); ++i)
        if (IsLevel(levelsOrder[i]) && opened == Engine::EnumNames<Levels>::names[IndexOf(levelsOrder[i])])
            current = static_cast<int32_t>(i);
    SetLevel(levelsOrder[static_cast<size_t>(current)], true);
    // The line a person (or a test driving the real window) sees the menu arrive by.
    Engine::Log::Info("Main menu shown");
}

void MenuFoldUnfold::SetLevel(Levels level, bool activate) {
    if (!IsLevel(level)) return;
    const std::string& trigger = activate ? triggerUnfold : triggerFold;
    const std::string& opposite = activate ? triggerFold : triggerUnfold;
    // If a fold got number 5 and an unfold follows as 6, the fold's waiting timers find 6 and do
    // nothing.
    const uint32_t generation = ++generations_[IndexOf(level)];

    // Copy: a zero delay fires inside the loop, and a trigger may run code that edits the lists.
    const std::vector<Engine::Ref<Engine::Animator>> pieces = ItemsOf(level);
    // A trigger set earlier but not yet used would otherwise play after the new one. This is done
    // for all pieces before any new trigger is sent.
    for (const Engine::Ref<Engine::Animator>& piece : pieces) {
        Engine::Animator* animator = piece.Get();
        if (animator && animator->HasParameter(opposite)) animator->ResetTrigger(opposite);
    }
    for (const Engine::Ref<Engine::Animator>& piece : pieces) SendTrigger(piece, level, generation, trigger);

    for (const Engine::Ref<Engine::Animator>& piece : pieces) {
        Engine::Animator* animator = piece.Get();
        if (!animator) continue;
        const auto found = cor.find(animator->GetHashCode());
        if (found == cor.end()) continue;
        // A copy, so the loop stays valid if Fold or Unfold leads to a change in `cor`.
        const std::vector<Engine::Ref<ObjectMenu>> menus = found->second;
        for (const Engine::Ref<ObjectMenu>& menu : menus) {
            ObjectMenu* m = menu.Get();
            if (!m) continue;
            if (activate)
                m->Unfold();
            else
                m->Fold();
        }
    }
}

void MenuFoldUnfold::SendTrigger(const Engine::Ref<Engine::Animator>& piece, Levels level,
                                 uint32_t generation, const std::string& trigger) {
    // Drawn for each piece, so the pieces of a page do not move in step.
    const float wait = Engine::Random::Range(delay.min, delay.max);
    // The timer is held outside this component and may outlast it; the reference lets the callback
    // find the menu gone and stop.
    const Engine::Ref<MenuFoldUnfold> self(this);
    CoroutineHolder::HoldCoroutine(GameActions::Timer(wait, [self, piece, level, generation, trigger] {
        MenuFoldUnfold* menu = self.Get();
        if (!menu || menu->generations_[IndexOf(level)] != generation) return;
        GameActions::PlayAnimations(piece.Get(), trigger);
    }));
}

void MenuFoldUnfold::TurnLeft(int start) {
    Turn(start, -1);
}

void MenuFoldUnfold::TurnRight(int start) {
    Turn(start, 1);
}

// A positive `start` folds the current page and ignores `step`; otherwise the page changes and
// unfolds. On page 0 of 4, TurnLeft(1) folds page 0, then TurnLeft(0) opens page 3. The fold has
// to come first, because the second call changes `current`.
void MenuFoldUnfold::Turn(int start, int step) {
    if (levelsOrder.empty()) return;
    const int count = static_cast<int>(levelsOrder.size());
    if (start > 0) {
        SetLevel(levelsOrder[static_cast<size_t>(Wrap(current, count))], false);
        return;
    }
    current = Wrap(current + step, count);
    SetLevel(levelsOrder[static_cast<size_t>(current)], true);
}

ENGINE_REGISTER(MenuFoldUnfold) {
    type.Method("TurnLeft", &MenuFoldUnfold::TurnLeft);
    type.Method("TurnRight", &MenuFoldUnfold::TurnRight);
}

}  // namespace StudioWorbel::WorbelColors
