// Builds scene objects from data-file entries and clones objects. Used by scenes, templates and
// Instantiate; game code goes through those.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/math.h"

namespace Engine {

class GameObject;
class LoadContext;
class Scene;
struct TypeInfo;
class Object;

// Reads a component or data-asset entry's designer fields (the entry's own keys aside; see scene.h). With
// `ctx.strictKeys`, a key that names no field is an error that offers the closest field name.
void ReadComponentFields(const TypeInfo& type, Object& target, const nlohmann::json& entry, LoadContext& ctx);

class SceneBuilder {
public:
    // Reads a list of object entries into detached, inactive objects. Throws LoadError; objects made
    // before the error are discarded.
    static std::vector<GameObject*> Build(const nlohmann::json& objects, LoadContext& ctx, bool asTemplates);
    // One object entry (a template file's "object"), the same way.
    static GameObject* BuildSingle(const nlohmann::json& entry, LoadContext& ctx, bool asTemplate);
    // Adds roots to a scene in order and activates them.
    static void Attach(Scene* scene, const std::vector<GameObject*>& roots);
    // Frees objects that were never attached; no hooks run.
    static void Discard(const std::vector<GameObject*>& roots);
    // A deep copy with references inside the original remapped; attached and activated under `parent`, or
    // at the root of the scene new objects go to.
    static GameObject* Clone(const GameObject& original, const Vec3& localPosition, const Quat& localRotation,
                             GameObject* parent);

private:
    static GameObject* BuildObject(const nlohmann::json& entry, GameObject* parent, LoadContext& ctx,
                                   bool asTemplate, std::vector<GameObject*>& made);
    // The steps of BuildObject: the object itself (new, or a clone of its "template"); what an entry (or an
    // override) says of it: its own keys (tag, layer, active, transform, id, checked against `keys`), its
    // components and children; the "overrides" that change objects its template made; one component entry.
    static GameObject* MakeObject(const nlohmann::json& entry, LoadContext& ctx, bool asTemplate);
    static void ReadEntryInto(GameObject& go, const nlohmann::json& entry,
                              const std::vector<std::string>& keys, const char* what, LoadContext& ctx,
                              bool asTemplate, std::vector<GameObject*>& made);
    static void ApplyOverrides(GameObject& go, const nlohmann::json& entry, LoadContext& ctx, bool asTemplate,
                               std::vector<GameObject*>& made);
    static void ReadObjectKeys(GameObject& go, const nlohmann::json& entry,
                               const std::vector<std::string>& keys, const char* what, LoadContext& ctx);
    static void AddComponent(GameObject& go, const nlohmann::json& entry, size_t index, LoadContext& ctx);
    static GameObject* CloneDetached(const GameObject& original, bool asTemplate);
};

}  // namespace Engine
