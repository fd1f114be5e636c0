// DeleteSave: the hook through which the interface deletes the player's saved progress.
//
// The base hook cannot delete: CanDeleteSave() is false and Delete() does nothing. A game that keeps saves
// specialises it and registers its own object in place of the base one, before anything asks for it:
//
//     class WorldSaves : public DeleteSave {
//         bool CanDeleteSave() const override { return true; }
//         void Delete() override { ... }
//     };
//     ManagedEnvironment::Instance().Set(typeid(DeleteSave), std::make_shared<WorldSaves>());
//
// A specialisation's Delete() removes files only through Engine::RemoveFileIn (engine/platform/files.h) with
// the persistent data folder as its root: a save folder that is a link out of the data folder, a link or a
// sub-folder is then left alone, whatever else the folder holds.
//
// DeleteSaveCaller (a button that calls Delete) and Enable_Object_Saves (shows an object only when deleting
// is possible) reach it as DeleteSave::Instance().
#pragma once

#include "toolkit/misc/singleton.h"

namespace StudioWorbel::Tools {

class DeleteSave : public Singleton<DeleteSave> {
public:
    DeleteSave() = default;
    virtual bool CanDeleteSave() const { return false; }
    virtual void Delete() {}
};

}  // namespace StudioWorbel::Tools
