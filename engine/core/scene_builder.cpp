#include "engine/core/scene_builder.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {
namespace {


void ReadTransform(Transform* t, const Json& entry, LoadContext& ctx) {
    if (auto it = entry.find("position"); it != entry.end()) {
        ctx.fieldPath = {"position"};
        Vec3 p;
        FieldCodec<Vec3>::Read(p, *it, ctx);
        t->SetLocalPosition(p);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        ctx.fieldPath = {"rotation"};
        Quat q;
        FieldCodec<Quat>::Read(q, *it, ctx);
        t->SetLocalRotation(q);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        ctx.fieldPath = {"scale"};
        Vec3 s;
        if (it->is_number()) s = Vec3{it->get<float>(), it->get<float>(), it->get<float>()};
        else FieldCodec<Vec3>::Read(s, *it, ctx);
        t->SetLocalScale(s);
    }
    ctx.fieldPath.clear();
}

}  // namespace

// "type", "id" and "enabled" beside the fields belong to the entry; a designer field that shares one of
// those names ("type" is a common one) is written inside "fields", which is read last.
void ReadComponentFields(const TypeInfo& type, Object& target, const Json& entry, LoadContext& ctx) {
    Json fields = entry;
    fields.erase("type");
    fields.erase("id");
    fields.erase("fields");
    type.read(target, fields, ctx);
    if (auto inner = entry.find("fields"); inner != entry.end()) {
        if (!inner->is_object()) ctx.Fail("\"fields\" must be an object");
        type.read(target, *inner, ctx);
    }
}

GameObject* SceneBuilder::BuildObject(const Json& entry, GameObject* parent, LoadContext& ctx, bool asTemplate,
                                      std::vector<GameObject*>& made) {
    Runtime& rt = Runtime::Current();
    const std::string parentPath = ctx.objectPath;
    if (!entry.is_object()) ctx.Fail("an object entry must be a JSON object");
    std::string name = entry.value("name", std::string("GameObject"));
    ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject* go;
    if (auto tpl = entry.find("template"); tpl != entry.end()) {
        if (!tpl->is_string()) ctx.Fail("\"template\" must be a path");
        GameObject* original = Resources::LoadTemplate(tpl->get<std::string>());
        if (!original) ctx.Fail("cannot load template \"" + tpl->get<std::string>() + "\"");
        go = CloneDetached(*original, asTemplate);
        if (entry.contains("name")) go->SetName(name);
    } else {
        auto owned = std::unique_ptr<GameObject>(new GameObject());
        go = owned.get();
        rt.RegisterObject(std::move(owned));
        go->isTemplate_ = asTemplate;
        go->SetName(name);
    }
    made.push_back(go);
    if (parent) {
        go->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(go->transform_);
    }
    if (auto it = entry.find("tag"); it != entry.end()) {
        if (!it->is_string()) ctx.Fail("\"tag\" must be a text");
        go->tag_ = it->get<std::string>();
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        if (it->is_number_integer()) go->SetLayer(it->get<int>());
        else if (it->is_string()) {
            int layer = LayerMask::NameToLayer(it->get<std::string>());
            if (layer < 0) ctx.Fail("unknown layer \"" + it->get<std::string>() + "\"");
            go->SetLayer(layer);
        } else {
            ctx.Fail("\"layer\" must be a number or a layer name");
        }
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        if (!it->is_boolean()) ctx.Fail("\"active\" must be true or false");
        go->activeSelf_ = it->get<bool>();
    }
    ReadTransform(go->transform_, entry, ctx);
    if (auto it = entry.find("id"); it != entry.end()) {
        if (!it->is_string()) ctx.Fail("\"id\" must be a text");
        if (!ctx.ids.emplace(it->get<std::string>(), go).second) ctx.Fail("duplicate id \"" + it->get<std::string>() + "\"");
    }
    if (auto list = entry.find("components"); list != entry.end()) {
        if (!list->is_array()) ctx.Fail("\"components\" must be a list");
        for (const Json& c : *list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.Fail("a component entry needs a \"type\"");
            const std::string typeName = c["type"].get<std::string>();
            ctx.fieldPath = {typeName};
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
            if (type == &Transform::StaticType()) {
                ctx.Fail("the transform is given by \"position\", \"rotation\" and \"scale\"");
            }
            if (!type->IsSubclassOf(Component::StaticType()) || !type->create)
                ctx.Fail("\"" + typeName + "\" is not a component that can be added");
            std::unique_ptr<Object> made = type->create();
            auto* component = static_cast<Component*>(made.release());
            component->gameObject_ = go;
            go->components_.push_back(std::unique_ptr<Component>(component));
            ctx.fieldPath.clear();
            ctx.fieldPath.push_back(typeName);
            ReadComponentFields(*type, *component, c, ctx);
            ctx.fieldPath.clear();
            if (auto id = c.find("id"); id != c.end()) {
                if (!id->is_string()) ctx.Fail("\"id\" must be a text");
                if (!ctx.ids.emplace(id->get<std::string>(), component).second)
                    ctx.Fail("duplicate id \"" + id->get<std::string>() + "\"");
            }
        }
    }
    if (auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) ctx.Fail("\"children\" must be a list");
        for (const Json& child : *children) BuildObject(child, go, ctx, asTemplate, made);
    }
    ctx.objectPath = parentPath;
    return go;
}

std::vector<GameObject*> SceneBuilder::Build(const Json& objects, LoadContext& ctx, bool asTemplates) {
    std::vector<GameObject*> roots, made;
    try {
        if (!objects.is_array()) ctx.Fail("\"objects\" must be a list");
        for (const Json& entry : objects) roots.push_back(BuildObject(entry, nullptr, ctx, asTemplates, made));
        ctx.RunFixups();
    } catch (...) {
        // Roots of the partial build, including one whose children failed.
        std::vector<GameObject*> partialRoots;
        for (GameObject* go : made)
            if (!go->parentObject()) partialRoots.push_back(go);
        Discard(partialRoots);
        throw;
    }
    return roots;
}

void SceneBuilder::Attach(Scene* scene, const std::vector<GameObject*>& roots) {
    Runtime& rt = Runtime::Current();
    for (GameObject* root : roots) {
        for (GameObject* go : root->Subtree(true)) go->scene_ = scene;
        rt.scenes().AddRoot(scene, root);
    }
    std::vector<Ref<GameObject>> became;
    for (GameObject* root : roots)
        if (!root->IsDestroyed()) root->MarkActive(true, became);
    GameObject::RunActivation(became);
}

void SceneBuilder::Discard(const std::vector<GameObject*>& roots) {
    Runtime& rt = Runtime::Current();
    for (GameObject* root : roots) {
        std::vector<GameObject*> subtree = root->Subtree(true);
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            (*it)->destroying_ = true;
            for (const auto& c : (*it)->components_) c->destroying_ = true;
        }
        if (root->transform_->parent_) std::erase(root->transform_->parent_->children_, root->transform_);
        root->transform_->parent_ = nullptr;
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) rt.ReleaseObject(*it);
    }
}

GameObject* SceneBuilder::CloneDetached(const GameObject& original, bool asTemplate) {
    Runtime& rt = Runtime::Current();
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> sources = original.Subtree(true);
    for (const GameObject* src : sources) {
        auto owned = std::unique_ptr<GameObject>(new GameObject());
        GameObject* go = owned.get();
        rt.RegisterObject(std::move(owned));
        go->SetName(src == &original ? src->name() + (original.IsTemplate() ? "" : "") : src->name());
        go->tag_ = src->tag_;
        go->layer_ = src->layer_;
        go->activeSelf_ = src->activeSelf_;
        go->isTemplate_ = asTemplate;
        go->transform_->SetLocalPosition(src->transform_->localPosition_);
        go->transform_->SetLocalRotation(src->transform_->localRotation_);
        go->transform_->SetLocalScale(src->transform_->localScale_);
        ctx.map[src] = go;
        ctx.map[src->transform_] = go->transform_;
        if (GameObject* srcParent = src->parentObject(); srcParent && src != &original) {
            GameObject* parent = static_cast<GameObject*>(ctx.map.at(srcParent));
            go->transform_->parent_ = parent->transform_;
            parent->transform_->children_.push_back(go->transform_);
        }
        for (const auto& c : src->components_) {
            if (c.get() == src->transform_ || c->destroying_) continue;
            const TypeInfo& type = c->GetType();
            if (!type.create) continue;
            std::unique_ptr<Object> made = type.create();
            auto* component = static_cast<Component*>(made.release());
            component->gameObject_ = go;
            go->components_.push_back(std::unique_ptr<Component>(component));
            ctx.map[c.get()] = component;
            pairs.emplace_back(c.get(), component);
        }
    }
    for (auto& [src, dst] : pairs) src->GetType().copy(*src, *dst, &ctx);
    return static_cast<GameObject*>(ctx.map.at(&original));
}

GameObject* SceneBuilder::Clone(const GameObject& original, const Vec3& localPosition, const Quat& localRotation,
                                GameObject* parent) {
    Runtime& rt = Runtime::Current();
    GameObject* root = CloneDetached(original, false);
    root->SetName(original.name() + "(Clone)");
    root->transform_->SetLocalPosition(localPosition);
    root->transform_->SetLocalRotation(localRotation);
    if (parent) {
        root->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(root->transform_);
        for (GameObject* go : root->Subtree(true)) go->scene_ = parent->scene_;
        root->RefreshActive(parent->activeInHierarchy_);
    } else {
        Scene* scene = rt.scenes().SceneForNewObject();
        for (GameObject* go : root->Subtree(true)) go->scene_ = scene;
        rt.scenes().AddRoot(scene, root);
        root->RefreshActive(true);
    }
    return root;
}

}  // namespace Engine
