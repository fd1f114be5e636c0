// Container: the serialisable description of one playable thing, identified by a GUID selection.
//
// `ContainerOf<P>` adds Play(obj), which makes, holds and returns a new player of class P, or nothing;
// `obj` is the playing controller's own scene object. Containers are records inside a controller's
// `resources`:
//
//     "resources": [ { "name": "Pop", "guid": { "value": "9b1e...", "data": "@resources/GUIDData/Sounds" },
//                      "play": { ... } } ]
//
// Id() is the selection's id, the key under which the controller keeps the container's live players;
// Name() the readable name the GUID table lists for it ("" when it is not listed).
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "toolkit/override/guid_data.h"

namespace StudioWorbel::Tools {

class Controller;

class Container {
public:
    std::string name;
    GUIDSelect guid;
    Engine::Ref<Controller> reference;

    virtual ~Container() = default;

    const std::string& Id() const { return guid.value; }
    std::string Name() const { return guid.Name(); }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("guid", guid);
        v("reference", reference);
    }
};

template <class P>
class ContainerOf : public Container {
public:
    using PlayerType = P;
    virtual std::shared_ptr<P> Play(Engine::GameObject* obj) = 0;
};

}  // namespace StudioWorbel::Tools
