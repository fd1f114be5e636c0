// PooledFxManager, FxContainer and FxController: particle effects played from templates without
// cloning them on every use.
//
//     auto fx = PooledFxManager::PlayFX(sparkles, hit, bear, FollowMode::Position);
//     { "type": "FxController", "resources": [
//         { "guid": { "value": "sparkle" }, "particles": "@templates/Effects/Sparkle", "follow": 1,
//           "offset": [0, 0.5, 0] } ] }
//
// A finished effect's particle systems go back onto a stack keyed by the template's name (they stay
// active so their last particles finish) and are cleared and replayed the next time that template is
// asked for; a stack is empty only while all its instances play, and only then is the template cloned.
// The manager belongs to the scene in which it was first used: a scene change destroys it with every
// instance, and the next use makes a fresh one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/fx/fx_player.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/players/controller.h"

namespace StudioWorbel::Tools {

class PooledFxManager : public MonoSingleton<PooledFxManager> {
    ENGINE_OBJECT(PooledFxManager, MonoSingleton<PooledFxManager>)
public:
    PooledFxManager() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

    void Init() override;

    // A held player of `templateFX` at `position`, or nullptr without a template.
    static std::shared_ptr<FxPlayer> PlayFX(const Engine::GameObject* templateFX, Engine::Vec3 position,
                                            Engine::GameObject* toFollow = nullptr,
                                            FollowMode mode = FollowMode::None);
    // The particle systems of a ready instance of `tpl` (depth first, an object's own before its children's).
    ParticleSystems GetFX(const Engine::GameObject* tpl);
    // Takes a released player's systems back.
    void OnRelease(Player& item);

    // Idle instances of a template.
    size_t Idle(const std::string& name) const;

private:
    std::map<std::string, std::vector<ParticleSystems>> _pool;
};

class FxContainer : public ContainerOf<FxPlayer> {
public:
    Engine::Ref<Engine::GameObject> particles;
    FollowMode follow = FollowMode::None;
    Engine::Vec3 offset;

    std::shared_ptr<FxPlayer> Play(Engine::GameObject* obj) override;

    template <class V>
    void Fields(V& v) {
        Container::Fields(v);
        v("particles", particles);
        v("follow", follow);
        v("offset", offset);
    }
};

using FxControllerBase = ControllerOf<FxContainer, FxPlayer>;

class FxController : public FxControllerBase {
    ENGINE_OBJECT(FxController, FxControllerBase)
public:
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }
};

}  // namespace StudioWorbel::Tools
