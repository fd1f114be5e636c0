// Controller: a component holding containers and the live players made from them.
//
// Play() chooses by `playMode`:
//   Random    one container drawn uniformly;
//   Loop      first advances `positionPlay` to (positionPlay + 1) % count and plays that one, so from 0 the
//             first play is index 1 (index 0 with a single container);
//   All       every container in array order;
//   Position  the one at `positionPlay`, clamped to the array.
// Play(index) plays one container (nothing outside the array), Play(id) every container of that id.
// Live players are kept by container id until they announce their release; Pause/Resume/Abort(id) reach
// every live player of an id, the forms without an id every container's. GetLifetime(id) is 0 without a
// live player, -1 when one of them runs until stopped, else the longest Lifetime (at least 0).
//
// `ControllerOf<C, P>` implements it for containers C making players P; concrete families name it once:
//
//     using FxControllerBase = ControllerOf<FxContainer, FxPlayer>;
//     class FxController : public FxControllerBase { ENGINE_OBJECT(FxController, FxControllerBase) ... };
//
// In data: { "type": "FxController", "playMode": 1, "positionPlay": 0, "resources": [ ... ] } (modes by
// number).
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "toolkit/players/container.h"
#include "toolkit/players/player.h"

namespace StudioWorbel::Tools {

enum class Mode { Random = 0, Loop = 1, All = 2, Position = 3 };

class Controller : public Engine::Component {
    ENGINE_OBJECT(Controller, Engine::Component)
public:
    Mode playMode = Mode::Random;
    int positionPlay = 0;

    Controller() { SetWantsUpdates(false); }

    virtual void Play();
    virtual void Play(int index) = 0;
    virtual void Play(const std::string& id) = 0;
    virtual void Pause();
    virtual void Pause(const std::string& id) = 0;
    virtual void Resume();
    virtual void Resume(const std::string& id) = 0;
    virtual void Abort();
    virtual void Abort(const std::string& id) = 0;
    virtual float GetLifetime(const std::string& id) const = 0;
    virtual int NumResources() const = 0;
    // The id of the container at `index` ("" outside the array).
    virtual std::string ResourceId(int index) const = 0;
    // Live players under `id`, all families alike.
    virtual std::vector<std::shared_ptr<Player>> GetLivePlayers(const std::string& id) const = 0;

    // positionPlay = newIndex clamped to the containers.
    void SetIndex(int newIndex);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("playMode", playMode);
        v("positionPlay", positionPlay);
    }
};

template <class C, class P>
class ControllerOf : public Controller {
public:
    using PlayerPtr = std::shared_ptr<P>;

    std::vector<C> resources;
    std::map<std::string, std::vector<PlayerPtr>> containers;

    using Controller::Abort;
    using Controller::Pause;
    using Controller::Play;
    using Controller::Resume;

    const std::vector<C>& Resources() const { return resources; }
    int NumResources() const override { return static_cast<int>(resources.size()); }
    std::string ResourceId(int index) const override {
        return index >= 0 && index < NumResources() ? resources[static_cast<size_t>(index)].Id()
                                                    : std::string();
    }

    void Play(int index) override {
        if (index < 0 || index >= NumResources()) return;
        C& container = resources[static_cast<size_t>(index)];
        const std::string id = container.Id();
        AddPlayer(id, container.Play(gameObject()));
    }
    void Play(const std::string& id) override {
        for (int i = 0; i < NumResources(); ++i)
            if (resources[static_cast<size_t>(i)].Id() == id) Play(i);
    }
    void Pause(const std::string& id) override {
        for (const PlayerPtr& p : GetPlayers(id)) p->Pause();
    }
    void Resume(const std::string& id) override {
        for (const PlayerPtr& p : GetPlayers(id)) p->Resume();
    }
    void Abort(const std::string& id) override {
        for (const PlayerPtr& p : GetPlayers(id)) p->Abort();
    }
    float GetLifetime(const std::string& id) const override {
        auto it = containers.find(id);
        if (it == containers.end() || it->second.empty()) return 0.0f;
        float longest = 0.0f;
        for (const PlayerPtr& p : it->second) {
            const float life = p->Lifetime();
            if (life == -1.0f) return -1.0f;
            longest = std::max(longest, life);
        }
        return longest;
    }

    // A copy of the live players under `id` (empty when there are none): walks over it survive plays and
    // releases made by the players themselves.
    std::vector<PlayerPtr> GetPlayers(const std::string& id) const {
        auto it = containers.find(id);
        return it == containers.end() ? std::vector<PlayerPtr>() : it->second;
    }
    std::vector<std::shared_ptr<Player>> GetLivePlayers(const std::string& id) const override {
        auto it = containers.find(id);
        if (it == containers.end()) return {};
        return {it->second.begin(), it->second.end()};
    }

    virtual void AddPlayer(const std::string& id, PlayerPtr p) {
        if (!p) return;
        p->controllerId = id;
        AddRelease(*p);
        containers[id].push_back(std::move(p));
    }
    virtual void Released(Player& item) {
        auto it = containers.find(item.controllerId);
        if (it == containers.end()) return;
        auto& list = it->second;
        auto at =
            std::find_if(list.begin(), list.end(), [&](const PlayerPtr& p) { return p.get() == &item; });
        if (at != list.end()) list.erase(at);
    }
    virtual void AddRelease(P& item) { item.onRelease.template Add<&ControllerOf::Released>(this); }

    template <class V>
    void Fields(V& v) {
        Controller::Fields(v);
        v("resources", resources);
    }
};

}  // namespace StudioWorbel::Tools
