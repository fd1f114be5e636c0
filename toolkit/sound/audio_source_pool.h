// AudioSourcePool: idle audio sources kept for reuse, in last-in-first-out stacks keyed by template name.
//
// The sound emitters hand sources out of it and put them back when their sound is over; nothing in it is
// ever destroyed. A template is expected to carry its audio source on its root object: a source goes back
// under the name of the object that holds it, and only that object is re-parented.
//
//     AudioSourcePool pool;
//     AudioSource* s = pool.Pop("Voice");                 // nullptr when that stack is empty
//     if (!s) s = pool.Clone(voiceTemplate, emitterObject);  // a clone named exactly like the template
//     ...
//     pool.Release(s, emitterObject);                      // inactive, under the emitter, stacked again
//
// The three users share this core and differ only around it:
// - the game's GlobalSoundEmmiter survives scene loads (its pool lives for the run); the toolkit's
//   GlobalSoundEmmiter and PooledAudioManager belong to their scene and their pools go with it;
// - a bank reference is looked up by its `trigger` (the game's and the toolkit's emitter) or by the name of
//   the template at its index (the pooled audio manager), and sources always go back under the name of
//   their template;
// - speakers (one sound at a time per named channel) are kept by the toolkit's emitter and the pooled
//   audio manager, on top of the pool.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace StudioWorbel::Tools {

class AudioSourcePool {
public:
    // Pops a source of the stack `name` and activates its object; nullptr when the stack is empty. Sources
    // destroyed while idle (their holder went away) are skipped.
    Engine::AudioSource* Pop(const std::string& name);
    // Clones `source` as a child of `parent` with exactly the template's name and returns the clone's audio
    // source (found on it or its descendants); nullptr, and nothing cloned, when the template has none.
    static Engine::AudioSource* Clone(const Engine::GameObject* source, Engine::GameObject* parent);
    // Pops from the stack `lookup`; when it is empty, clones `source` under `parent` and, with `addStack`,
    // makes sure a stack exists under the template's name for the source's return. nullptr when neither
    // works (no template, or one without an audio source).
    Engine::AudioSource* Take(const std::string& lookup, const Engine::GameObject* source,
                              Engine::GameObject* parent, bool addStack = true);
    // Pushes `source` as it is, under its object's name.
    void Push(Engine::AudioSource* source);
    void Push(Engine::AudioSource* source, const std::string& name);
    // Deactivates the source's object, makes it a child of `home` again and pushes it.
    void Release(Engine::AudioSource* source, Engine::GameObject* home);

    void AddStack(const std::string& name) { _stacks[name]; }
    bool HasStack(const std::string& name) const { return _stacks.count(name) != 0; }
    // Idle sources under `name` (0 when there is no such stack).
    size_t Count(const std::string& name) const;
    const std::map<std::string, std::vector<Engine::Ref<Engine::AudioSource>>>& stacks() const {
        return _stacks;
    }

private:
    std::map<std::string, std::vector<Engine::Ref<Engine::AudioSource>>> _stacks;
};

// The resource folder a pool's templates are loaded from: "/AudioPools/" names "AudioPools" (the folder
// "resources/AudioPools"); a path of slashes only names none.
std::string PoolFolderName(const std::string& path);

}  // namespace StudioWorbel::Tools
