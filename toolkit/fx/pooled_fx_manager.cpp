/*
 * Lends out sets of particle systems from stacks and takes them back. FxContainer::Play works out
 * the position and calls PlayFX, which gets a set from GetFX, fills in a player and starts it. On
 * release, OnRelease pushes the set back under the same name.
 */
#include "toolkit/fx/pooled_fx_manager.h"

#include "engine/core/reflect.h"
#include "toolkit/misc/game_actions.h"

namespace StudioWorbel::Tools {

void PooledFxManager::Init() {
    _pool.clear();
}

ParticleSystems PooledFxManager::GetFX(const Engine::GameObject* tpl) {
    // The first request for a name creates its empty stack here, which then falls through to
    // cloning.
    std::vector<ParticleSystems>& stack = _pool[tpl->name()];
    while (!stack.empty()) {
        ParticleSystems systems = std::move(stack.back());
        stack.pop_back();
        // A set with even one destroyed system is dropped whole, and the next one on the stack is
        // tried.
        if (!AllSystemsAlive(systems)) continue;
        for (const auto& ref : systems) ref->gameObject()->SetActive(true);
        return systems;
    }
    Engine::GameObject* clone = Engine::GameObject::Instantiate(tpl, gameObject());
    clone->SetActive(true);
    ParticleSystems systems;
    for (Engine::ParticleSystem* system : GameActions::GetComponentsHierarchy<Engine::ParticleSystem>(clone))
        systems.emplace_back(system);
    return systems;
}

std::shared_ptr<FxPlayer> PooledFxManager::PlayFX(const Engine::GameObject* templateFX, Engine::Vec3 position,
                                                  Engine::GameObject* toFollow, FollowMode mode) {
    if (!Engine::IsAlive(templateFX)) return nullptr;
    PooledFxManager* manager = Instance();
    if (!manager) return nullptr;
    auto player = MakePlayer<FxPlayer>();
    // Must equal the key GetFX uses, since OnRelease files the systems under it.
    player->fxId = templateFX->name();
    player->offsetPosition = position;
    player->elements = manager->GetFX(templateFX);
    player->toFollow = toFollow;
    player->onRelease.Clear();
    player->onRelease.Add<&PooledFxManager::OnRelease>(manager);
    player->mode = mode;
    // Hold reads the elements, position, followed object and mode, so it comes after all of them
    // are set.
    player->Hold();
    return player;
}

void PooledFxManager::OnRelease(Player& item) {
    auto* player = dynamic_cast<FxPlayer*>(&item);
    if (!player || !AllSystemsAlive(player->elements)) return;
    _pool[player->fxId].push_back(std::move(player->elements));
    player->elements.clear();
}

size_t PooledFxManager::Idle(const std::string& name) const {
    // Looks up with find rather than [], so asking about an unknown name adds no stack.
    auto it = _pool.find(name);
    return it == _pool.end() ? 0 : it->second.size();
}

std::shared_ptr<FxPlayer> FxContainer::Play(Engine::GameObject* obj) {
    if (!particles) return nullptr;
    // Without a live object, the offset itself serves as the world position.
    const Engine::Vec3 at = (Engine::IsAlive(obj) ? obj->transform()->position() : Engine::Vec3{}) + offset;
    return PooledFxManager::PlayFX(particles.Get(), at, follow != FollowMode::None ? obj : nullptr, follow);
}

ENGINE_REGISTER(PooledFxManager) {}
ENGINE_REGISTER(FxController) {}

}  // namespace StudioWorbel::Tools
