// EmitterContainer<T>: the older, self-contained player of the toolkit's sound containers.
//
// It runs on the same per-frame list as players, with two differences: while paused it stays on the list
// even when aborted (it is released only after a Resume), and its release callbacks receive its `id` and
// its `elements` instead of the player.
//
//     container->onRelease.Add<&GlobalSoundEmmiter::ReleaseSound>(emitter);   // (id, source)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/players/player.h"

namespace StudioWorbel::Tools {

template <class T>
class ContainerEvent {
public:
    using Thunk = void (*)(Engine::Object* owner, const std::string& id, const T& elements);

    template <auto Method, class O>
    void Add(O* owner) {
        entries_.push_back(
            {Engine::Ref<Engine::Object>(owner), [](Engine::Object* o, const std::string& id, const T& e) {
                 (static_cast<O*>(o)->*Method)(id, e);
             }});
    }
    void Add(std::function<void(const std::string&, const T&)> callback) {
        free_.push_back(std::move(callback));
    }
    void Clear() {
        entries_.clear();
        free_.clear();
    }
    size_t Count() const { return entries_.size() + free_.size(); }
    void Invoke(const std::string& id, const T& elements) {
        const size_t owned = entries_.size();
        for (size_t i = 0; i < owned && i < entries_.size(); ++i) {
            Engine::Object* owner = entries_[i].owner.Get();
            const Thunk thunk = entries_[i].thunk;
            if (owner) thunk(owner, id, elements);
        }
        const size_t frees = free_.size();
        for (size_t i = 0; i < frees && i < free_.size(); ++i) {
            const auto callback = free_[i];
            callback(id, elements);
        }
    }

private:
    struct Entry {
        Engine::Ref<Engine::Object> owner;
        Thunk thunk;
    };
    std::vector<Entry> entries_;
    std::vector<std::function<void(const std::string&, const T&)>> free_;
};

template <class T>
class EmitterContainer : public Player {
public:
    T elements{};
    std::string id;
    // Hides Player::onRelease: emitter containers announce (id, elements).
    ContainerEvent<T> onRelease;

    bool Update() override {
        if (!ElementsAlive()) {
            _released = true;
            onRelease.Invoke(id, elements);
            return false;
        }
        if (pause) return true;
        Updating();
        if (!ReleaseCondition() && !abort) return true;
        Releasing();
        _released = true;
        onRelease.Invoke(id, elements);
        return false;
    }
};

}  // namespace StudioWorbel::Tools
