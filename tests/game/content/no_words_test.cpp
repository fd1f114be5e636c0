// A child who cannot read plays every scene: no text there holds a letter (signs such as "+" and "=" in
// the mixing panel are pictures too), and every button shows a picture (a colour button: its colour).
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/painting/color_button.h"
#include "game/painting/color_mix.h"
#include "tests/game/content/adult_screens.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;

namespace {

class ChildScenes : public EngineTest {};

TEST_F(ChildScenes, ShowPicturesNotWords) {
    for (const char* scene : {"Boot", "Menu", "Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames(2, 1.0f / 30.0f);
        int buttons = 0;
        for (GameObject* go : Runtime::Current().AllObjects()) {
            if (ForAdults(go)) continue;
            for (Text* text : go->GetComponents<Text>())
                for (unsigned char c : text->text)
                    EXPECT_FALSE(std::isalpha(c)) << go->name() << " says \"" << text->text << "\"";
            if (!go->GetComponent<Selectable>() || go->name() == "Outside") continue;
            ++buttons;
            bool picture = go->GetComponent<StudioWorbel::WorbelColors::ColorButton>() != nullptr;
            // A mixing recipe's result square shows its colour, as a colour button does.
            if (Transform* up = go->transform()->parent())
                if (auto* row = up->gameObject()->GetComponent<StudioWorbel::WorbelColors::Mixture>())
                    picture =
                        picture || (row->result && row->result->transform()->parent() == go->transform());
            for (RawImage* image : go->GetComponentsInChildren<RawImage>(true))
                picture = picture || image->texture;
            EXPECT_TRUE(picture) << go->name() << " shows no picture";
        }
        if (std::string(scene) != "Boot") {
            EXPECT_GT(buttons, 0);
        }
    }
}

}  // namespace
