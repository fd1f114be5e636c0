// What each world offers to colour (models placed by tools/scenes_models.py): at least six objects in the
// line, each with 4 to 10 parts of distinct names; every part takes presses (a collider of its own, or a
// touch box below it) and shows the Colouring material; everything else drawn under an object
// (eyes, smiles, windows) is tagged NonFill, so paint never floods a face. And the assets stay small
// enough to ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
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

GameObject* Below(GameObject* go, std::initializer_list<const char*> path) {
    for (const char* name : path) {
        GameObject* next = nullptr;
        for (Transform* t : go->transform()->children())
            if (t->gameObject()->name() == name) next = t->gameObject();
        if (!next) return nullptr;
        go = next;
    }
    return go;
}

// The living clips drive the model's own parts: while the fox waits its turn it blinks and wags its tail,
// and once finished it hops (its pose rises) and comes back down.
TEST_F(WorldModels, TheFoxBlinksWagsAndHopsWhenFinished) {
    SceneManager::LoadScene("Forest");
    Frames(2, 1.0f / 30.0f);
    GameObject* fox = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Object1") fox = root;
    ASSERT_NE(fox, nullptr);
    GameObject* pose = Below(fox, {"Pose"});
    GameObject* eyes = Below(fox, {"Pose", "Head", "Eyes"});
    GameObject* tail = Below(fox, {"Pose", "Tail"});
    ASSERT_TRUE(pose && eyes && tail);
    float leastEyes = 1.0f, leastTail = 1e9f, mostTail = -1e9f;
    for (int i = 0; i < 150; ++i) {  // five seconds: more than one idle loop
        Frames(1, 1.0f / 30.0f);
        leastEyes = std::min(leastEyes, eyes->transform()->localScale().y);
        const float yaw = (tail->transform()->localRotation() * Vec3{1, 0, 0}).z;
        leastTail = std::min(leastTail, yaw);
        mostTail = std::max(mostTail, yaw);
    }
    EXPECT_LT(leastEyes, 0.5f) << "the eyes never closed";
    EXPECT_GT(mostTail - leastTail, 0.2f) << "the tail never swung";

    const float rest = pose->transform()->localPosition().y;
    fox->GetComponent<ObjectColor>()->Finish();
    float highest = rest;
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0f / 30.0f);
        highest = std::max(highest, pose->transform()->localPosition().y);
    }
    EXPECT_GT(highest, rest + 0.4f) << "no hop";
    EXPECT_NEAR(pose->transform()->localPosition().y, rest, 0.05f) << "the hop does not land";
}

TEST_F(WorldModels, TheAssetsStayUnderFortyMegabytes) {
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Application::AssetsPath()))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, uintmax_t{40} * 1024 * 1024);
    RecordProperty("assets_bytes", std::to_string(bytes));
}

}  // namespace
