// What each world offers to colour (models placed by tools/scenes_models.py): at least six objects in the
// line, each with 4 to 10 parts of distinct names; every part takes presses (a collider of its own, or a
// touch box below it) and shows the Colouring material; everything else drawn under an object
// (eyes, smiles, windows) is tagged NonFill, so paint never floods a face. And the assets stay small
// enough to ship.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/platform/application.h"
#include "engine/render/renderer.h"
#include "game/painting/part_touch.h"
#include "game/sequence/object_color.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

const char* const kLevels[] = {"Forest", "Underwater", "Candy", "Farm"};

class WorldModels : public EngineTest {};

TEST_F(WorldModels, EveryWorldOffersSixObjectsOfFourToTenTouchableParts) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        SceneManager::LoadScene(level);
        Frames(2, 1.0f / 30.0f);
        const Object* colouring = Resources::LoadAsset("materials/Colouring");
        ASSERT_NE(colouring, nullptr);
        int offered = 0;
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects()) {
            auto* object = root->GetComponent<ObjectColor>();
            if (!object) continue;
            SCOPED_TRACE(root->name());
            if (object->IdOrder() >= 0) ++offered;
            const auto parts = root->GetComponentsInChildren<PartTouch>(true);
            EXPECT_GE(parts.size(), 4u);
            EXPECT_LE(parts.size(), 10u);
            std::set<std::string> names;
            std::set<const Renderer*> partRenderers;
            for (PartTouch* part : parts) {
                GameObject* go = part->gameObject();
                SCOPED_TRACE(go->name());
                EXPECT_TRUE(names.insert(go->name()).second) << "two parts share a name";
                auto* renderer = go->GetComponent<MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                ASSERT_FALSE(renderer->sharedMaterials.empty());
                EXPECT_EQ(renderer->sharedMaterials[0].Get(), colouring);
                partRenderers.insert(renderer);
                // Waiting objects have their colliders off until their turn: there must be one to turn on.
                EXPECT_FALSE(go->GetComponentsInChildren<Collider>(true).empty()) << "nothing takes a press";
            }
            for (Renderer* r : root->GetComponentsInChildren<Renderer>(true)) {
                if (partRenderers.count(r)) continue;
                EXPECT_TRUE(r->CompareTag("NonFill")) << r->gameObject()->name() << " would take paint";
            }
        }
        EXPECT_GE(offered, 6);
    }
}

TEST_F(WorldModels, TheAssetsStayUnderFortyMegabytes) {
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Application::AssetsPath()))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, uintmax_t{40} * 1024 * 1024);
    RecordProperty("assets_bytes", std::to_string(bytes));
}

}  // namespace
