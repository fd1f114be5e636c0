/*
 * Keeps idle sources in stacks by name: Take tries Pop first and falls back to Clone, and Release
 * hides a source, re-parents it and pushes it under its object's name. A stacked reference turns
 * null when its source is destroyed; Pop discards such entries as it meets them, while Count still
 * includes them.
 */
#include "toolkit/sound/audio_source_pool.h"

#include "toolkit/misc/game_actions.h"

namespace StudioWorbel::Tools {

Engine::AudioSource* AudioSourcePool::Pop(const std::string& name) {
    auto it = _stacks.find(name);
    if (it == _stacks.end()) return nullptr;
    auto& stack = it->second;
    while (!stack.empty()) {
        Engine::AudioSource* source = stack.back().Get();
        stack.pop_back();
        if (!source) continue;
        source->gameObject()->SetActive(true);
        return source;
    }
    return nullptr;
}

Engine::AudioSource* AudioSourcePool::Clone(const Engine::GameObject* source, Engine::GameObject* parent) {
    if (!Engine::IsAlive(source) || !GameActions::GetComponentHierarchy<Engine::AudioSource>(source))
        return nullptr;
    Engine::GameObject* clone = Engine::GameObject::Instantiate(source, parent);
    // The name is the stack key on return, so a clone named differently would be filed where no
    // lookup for its template finds it.
    clone->SetName(source->name());
    return GameActions::GetComponentHierarchy<Engine::AudioSource>(clone);
}

Engine::AudioSource* AudioSourcePool::Take(const std::string& lookup, const Engine::GameObject* source,
                                           Engine::GameObject* parent, bool addStack) {
    if (Engine::AudioSource* pooled = Pop(lookup)) return pooled;
    Engine::AudioSource* clone = Clone(source, parent);
    // A clone exists only for a live template, so its name can be read here. The key may differ
    // from `lookup`, because sources return under the template's name.
    if (clone && addStack) AddStack(source->name());
    return clone;
}

void AudioSourcePool::Push(Engine::AudioSource* source) {
    if (source) Push(source, source->gameObject()->name());
}

void AudioSourcePool::Push(Engine::AudioSource* source, const std::string& name) {
    if (source) _stacks[name].push_back(source);
}

void AudioSourcePool::Release(Engine::AudioSource* source, Engine::GameObject* home) {
    if (!Engine::IsAlive(source)) return;
    Engine::GameObject* holder = source->gameObject();
    holder->SetActive(false);
    if (Engine::IsAlive(home)) holder->transform()->SetParent(home->transform());
    Push(source);
}

size_t AudioSourcePool::Count(const std::string& name) const {
    auto it = _stacks.find(name);
    return it == _stacks.end() ? 0 : it->second.size();
}

std::string PoolFolderName(const std::string& path) {
    const size_t first = path.find_first_not_of('/');
    if (first == std::string::npos) return {};
    // "/AudioPools/" gives first 1 and last 10, so 10 characters are kept. Inner slashes stay.
    return path.substr(first, path.find_last_not_of('/') - first + 1);
}

}  // namespace StudioWorbel::Tools
