// Every scene's buttons at 16:9, 4:3, 19.5:9 and portrait 9:16: each is on the screen, at least a tenth
// of the screen's short side wide and high, and none overlaps another button that can be shown with it.
// The sizes follow each other in one loaded scene with a single frame between them, as a window resize.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/game/content/adult_screens.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/extensions/transform_extensions.h"

using namespace Engine;
using StudioWorbel::Tools::Extensions::HierarchyPath;

namespace {

struct Size {
    int w, h;
    const char* name;
};
const Size kSizes[] = {{1280, 720, "16:9"},
                       {1024, 768, "4:3"},
                       {1560, 720, "19.5:9"},
                       {720, 1280, "9:16"},
                       {2560, 1440, "16:9 large"}};

class SceneLayout : public EngineTest {
protected:
    // Every object of the UI is shown and every animator stopped, so that buttons of every state of the
    // scene (palette, final view, photo, album, mixing panel) are laid out together.
    void ShowEverything() {
        for (GameObject* go : Runtime::Current().AllObjects()) {
            if (!go->GetComponent<RectTransform>()) continue;
            if (!go->activeSelf()) toggled.insert(go);
            for (Animator* a : go->GetComponents<Animator>()) {
                toggled.insert(go);
                a->SetEnabled(false);
            }
        }
        for (GameObject* go : Runtime::Current().AllObjects())
            if (go->GetComponent<RectTransform>()) go->SetActive(true);
    }
    // Stopped mid-way, a pop-in animation leaves its scale anywhere (and the menu's page turns keep
    // driving theirs); shown, every UI object has scale 1.
    static void ResetScales() {
        for (GameObject* go : Runtime::Current().AllObjects())
            if (go->GetComponent<RectTransform>()) go->transform()->SetLocalScale({1, 1, 1});
    }
    // The part of the UI shown and hidden as one (a panel, a page's button): the nearest toggled ancestor
    // above the button, or nullptr for a part that is always shown.
    const GameObject* ContextOf(const GameObject* button) const {
        for (Transform* t = button->transform()->parent(); t; t = t->parent())
            if (toggled.count(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    bool ShownTogether(const GameObject* a, const GameObject* b) const {
        const GameObject *ca = ContextOf(a), *cb = ContextOf(b);
        return !ca || !cb || ca->transform()->IsChildOf(cb->transform()) ||
               cb->transform()->IsChildOf(ca->transform());
    }

    std::set<const GameObject*> toggled;
};

TEST_F(SceneLayout, ButtonsFitTheScreenAreBigEnoughAndNeverOverlapAtEveryShape) {
    for (const char* scene : {"Menu", "Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(scene);
        toggled.clear();
        Screen::SetSize(1280, 720);
        SceneManager::LoadScene(scene);
        Frames(3, 1.0f / 30.0f);
        ShowEverything();
        for (const Size& size : kSizes) {
            SCOPED_TRACE(size.name);
            Screen::SetSize(size.w, size.h);
            Frame(1.0f / 30.0f);
            ResetScales();
            const float least = 0.1f * static_cast<float>(std::min(size.w, size.h));
            std::vector<std::pair<const GameObject*, Rect>> buttons;
            for (GameObject* go : Runtime::Current().AllObjects()) {
                if (!go->activeInHierarchy() || !go->GetComponent<Selectable>()) continue;
                if (go->name() == "Outside" || ForAdults(go))
                    continue;  // the mixing panel's tap-outside catcher
                const Rect r = go->GetComponent<RectTransform>()->worldRect();
                const std::string path = HierarchyPath(go->transform());
                EXPECT_GE(r.width, least - 0.5f) << path;
                EXPECT_GE(r.height, least - 0.5f) << path;
                EXPECT_GE(r.x, -0.5f) << path;
                EXPECT_GE(r.y, -0.5f) << path;
                EXPECT_LE(r.x + r.width, size.w + 0.5f) << path;
                EXPECT_LE(r.y + r.height, size.h + 0.5f) << path;
                buttons.emplace_back(go, r);
            }
            EXPECT_GE(buttons.size(), 3u);
            for (size_t i = 0; i < buttons.size(); ++i)
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const auto& [a, ra] = buttons[i];
                    const auto& [b, rb] = buttons[j];
                    if (!ShownTogether(a, b)) continue;
                    const float ox = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
                    const float oy = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
                    EXPECT_FALSE(ox > 0.5f && oy > 0.5f)
                        << HierarchyPath(a->transform()) << " overlaps " << HierarchyPath(b->transform());
                }
        }
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
