// ColouringKeeper: keeps the colouring of the level it sits in across app restarts.
//
//     { "name": "ColouringKeeper", "components": [ { "type": "ColouringKeeper" } ] }   // one per level
//
// Before the level's first frame it reads the world's save (ColouringSave, named after the scene unless
// `world` says otherwise) and, when the save fits the scene, puts it back: every saved part takes its
// colour, the finished objects are finished again without their effects, the object after them becomes
// the one being painted, and the camera stops of the finished objects leave the line, so the opening
// flight goes to the current object. A save that does not fit (an object, part or colour the scene lacks,
// finished objects that are not the first ones of the line, a finished world) is left unused. Either way
// one line says what happened: "Colouring of <world> continues: ..." or "Colouring of <world> starts
// fresh: <why>".
//
// Before reading, the temporaries that writers killed mid-write left in the saves folder are removed. A
// save that cannot be written (a full disk, a "saves" that links out of the data folder) keeps the
// colouring in the scene for this run, with one warning.
//
// NoteChange() writes the save of the active keeper at once. It runs on every ColouringChanges (raised by
// the parts after each fill and by the objects after each finish) and when the application quits. Once every
// object of the line is finished the save is erased instead, so a finished world starts fresh next time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/save/colouring_save.h"

namespace StudioWorbel::WorbelColors {

class ObjectColor;

class ColouringKeeper : public Engine::Component {
    ENGINE_OBJECT(ColouringKeeper, Engine::Component)
public:
    // ---- settings ----
    std::string world;  // empty: the scene's name

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("world", world);
    }

    ColouringKeeper() { SetWantsUpdates(false); }

    // The enabled keeper, or nullptr.
    static ColouringKeeper* Active();
    // Saves the active keeper's world now (nothing without one).
    static void NoteChange();

    std::string World() const;
    // The scene's colouring now.
    ColouringState Capture() const;
    // Puts `state` back into the scene; false, with the reason and nothing changed, when it does not fit.
    bool Apply(const ColouringState& state, std::string& why);
    // Writes the save, or erases it once the world is finished.
    void Save();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnQuit() override;

private:
    // Every colourable object of the scene (copies included), in scene order.
    std::vector<ObjectColor*> Objects() const;
    // Those of `objects` on the colouring line, in the order they are offered.
    static std::vector<ObjectColor*> Line(const std::vector<ObjectColor*>& objects);
    ColouringState Capture(const std::vector<ObjectColor*>& objects) const;

    bool warnedWrite_ = false;
};

}  // namespace StudioWorbel::WorbelColors
