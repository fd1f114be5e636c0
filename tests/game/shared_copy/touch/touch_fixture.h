// A scene for touch tests: an 800 x 600 screen, a main camera at (0, 0, -10) looking along +Z, and a
// touch event manager (3D pass) that starts when Start() is called, so tests can change its settings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "support/engine_fixture.h"

namespace TouchTesting {

using StudioWorbel::WorbelColors::IDragable;
using StudioWorbel::WorbelColors::PointerData;
using StudioWorbel::WorbelColors::TouchEventManager;

// A dragable touchable that writes "<name>:<what>" into a shared journal and keeps the records.
class TouchProbe : public Engine::Component, public IDragable {
    ENGINE_OBJECT(TouchProbe, Engine::Component)
public:
    bool active = true;
    bool throwOnPress = false;
    bool throwOnRelease = false;
    bool unsubscribeOnRelease = false;
    std::vector<std::string>* journal = nullptr;
    std::vector<PointerData> presses, releases, drags;
    std::vector<const PointerData*> pressRecords;  // which record object each press came with
    int subscribedAtPress = -1;                    // OnRelease subscriber count seen inside the last OnPress

    int IdInterraction() const override { return 7; }
    bool Enabled() const override { return active; }
    void Enabled(bool value) override { active = value; }
    void OnPress(const PointerData& pe) override;
    void OnRelease(const PointerData& pe) override;
    void OnDrag(const PointerData& pe) override;

private:
    void Note(const std::string& what) {
        if (journal) journal->push_back(gameObject()->name() + ":" + what);
    }
};

// Reads the manager's queries in Update and in LateUpdate of each frame.
class TouchQueryProbe : public Engine::Component {
    ENGINE_OBJECT(TouchQueryProbe, Engine::Component)
public:
    std::string inUpdate, inLateUpdate;  // one letter per frame: D(own) G (draG) U(p) or '-'

protected:
    void Update() override { inUpdate += Letter(); }
    void LateUpdate() override { inLateUpdate += Letter(); }

private:
    static char Letter();
};

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Engine::Camera>();
        managerObject = Engine::GameObject::Create("Touch");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<TouchEventManager>();
        manager->range = TouchEventManager::TouchRange::D3;
    }

    // Activates the manager, which launches its frame task with the settings as they are now.
    void Start() { managerObject->SetActive(true); }

    // A unit box collider with a probe at `position`.
    TouchProbe* Probe(const std::string& name, Engine::Vec3 position, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::BoxCollider>();
        auto* probe = go->AddComponent<TouchProbe>();
        probe->journal = &journal;
        return probe;
    }

    // A finger tap at the screen centre (which looks straight down +Z), over two frames.
    void Tap(Engine::Vec2 at = {400, 300}, int finger = 0) {
        Engine::InputInjector::TouchBegin(finger, at);
        Frame();
        Engine::InputInjector::TouchEnd(finger);
        Frame();
    }

    std::vector<std::string> journal;
    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* managerObject = nullptr;
    TouchEventManager* manager = nullptr;
};

}  // namespace TouchTesting
