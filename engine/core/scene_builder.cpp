/*
 * Turns parsed object entries into GameObject hierarchies and copies existing ones. Build and
 * BuildSingle recurse through BuildObject, which makes an object or clones its template, links it
 * to its parent, then reads its keys, components, children and overrides; any failure discards
 * everything made so far. The result belongs to no scene and is not active until Attach places it,
 * or Discard frees it. The LoadContext carries the path for error messages, the ids and the object
 * being read through the whole build, and a per-thread counter limits the nesting across template
 * files. Clone copies at run time and places the copy at once.
 */
#include "engine/core/scene_builder.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <unordered_map>

namespace Engine {
namespace {

// Each key is optional, and a missing one leaves the transform as it is. That is what lets a
// template's copy keep its own position, rotation or scale when the entry or override gives only
// some of them.
void ReadTransform(Transform* t, const Json& entry, LoadContext& ctx) {
    if (auto it = entry.find("position"); it != entry.end()) {
        ctx.PushField("position");
        Vec3 p;
        FieldCodec<Vec3>::Read(p, *it, ctx);
        t->SetLocalPosition(p);
        ctx.PopField();
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        ctx.PushField("rotation");
        Quat q;
        FieldCodec<Quat>::Read(q, *it, ctx);
        t->SetLocalRotation(q);
        ctx.PopField();
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        ctx.PushField("scale");
        Vec3 s;
        // A single number scales all axes alike: 2 gives (2, 2, 2).
        if (it->is_number() || it->is_binary()) {
            float uniform;
            FieldCodec<float>::Read(uniform, *it, ctx);
            s = Vec3{uniform, uniform, uniform};
        } else {
            FieldCodec<Vec3>::Read(s, *it, ctx);
        }
        // A flat object cannot be seen, touched or undone by its children (its matrix has no inverse); an
        // object that grows in from nothing starts at a small scale in its animation, not in the file.
        if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f)
            ctx.Fail(LoadErrorKind::OutOfRange, "a scale must not be zero, got " + it->dump());
        // Only an exact zero was refused above, so small and negative scales arrive here.
        t->SetLocalScale(s);
        ctx.PopField();
    }
}

// These lists are what strict loading accepts. A key that gets read somewhere below must also be
// listed here, or strict loads will refuse files that use it.
const std::vector<std::string> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "template", "overrides"};
// An override changes an object the template made: everything an entry says but its name and template.
const std::vector<std::string> kOverrideKeys = {"path",     "id",       "tag",   "layer",      "active",
                                                "position", "rotation", "scale", "components", "children"};

// The object `path` ("Pose/Body") names below `root`, by child names, the first match at each step.
GameObject* FindBelow(GameObject* root, const std::string& path) {
    GameObject* at = root;
    size_t start = 0;
    // For "Pose/Body" the first round takes "Pose" and moves start to 5, and the second finds no
    // slash, takes "Body" and stops. Because start may equal the length, "Pose/" gets a second
    // round with an empty step, which matches only a child without a name, instead of passing as
    // "Pose". A step without a match sets at to null and ends the search.
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        for (Transform* child : at->transform()->children())
            if (child->gameObject()->name() == step) {
                next = child->gameObject();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at == root ? nullptr : at;
}

// The fields a class lists, once per class (unknown keys are rare; this is their slow path only).
const std::vector<std::string>& FieldNamesOf(const TypeInfo& type) {
    // Keyed by the address of the type's description. References to values in an unordered_map
    // survive later insertions, so the returned list stays valid.
    static std::unordered_map<const TypeInfo*, std::vector<std::string>> names;
    auto it = names.find(&type);
    if (it == names.end())
        it = names.emplace(&type, type.fieldNames ? type.fieldNames() : std::vector<std::string>{}).first;
    return it->second;
}

// Returns a reference into the entry or to the fallback itself, without a copy. Both must outlive
// the result, so do not pass a temporary as the fallback.
const std::string& ReadString(const Json& entry, const char* key, const std::string& fallback,
                              LoadContext& ctx) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    if (!it->is_string()) {
        ctx.PushField(key);
        ctx.Expected("a string", *it);
    }
    return it->get_ref<const std::string&>();
}

// Levels of objects from `root` down to its deepest descendant (1 for an object without children).
int HierarchyHeight(const GameObject& root) {
    int height = 0;
    // Walks with its own stack rather than by recursion. Each object is stored with its level, so
    // a root with one child and one grandchild gives 1, 2 and 3, and the height is 3.
    std::vector<std::pair<const GameObject*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [go, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* child : go->transform()->children())
            stack.push_back({child->gameObject(), level + 1});
    }
    return height;
}

}  // namespace

// "type", "id" and "fields" (and for data assets "name") beside the fields belong to the entry; a designer
// field that shares one of those names ("type" is a common one) is written inside "fields", read last.
void ReadComponentFields(const TypeInfo& type, Object& target, const Json& entry, LoadContext& ctx) {
    ctx.skipEntryKeys = true;
    type.read(target, entry, ctx);
    // matchedKeys belongs to the read just done, so this check has to come before the read of
    // "fields" below. The entry's own keys are let through here; inside "fields" there are none,
    // and the second check passes an empty list.
    if (ctx.strictKeys)
        CheckUnknownKeys(entry, ctx.matchedKeys, FieldNamesOf(type), type.name,
                         {"type", "id", "fields", "name"}, ctx);
    if (auto inner = entry.find("fields"); inner != entry.end()) {
        ctx.PushField("fields");
        if (!inner->is_object()) ctx.Expected("an object", *inner);
        // A field given both beside "fields" and inside it is read twice, and the inner value is
        // the one read last.
        type.read(target, *inner, ctx);
        if (ctx.strictKeys) CheckUnknownKeys(*inner, ctx.matchedKeys, FieldNamesOf(type), type.name, {}, ctx);
        ctx.PopField();
    }
}

// Accepts a name or a number. A name that is not known gives a negative layer and fails; a number
// passes from 0 up to and including 31.
static void ReadLayer(GameObject* go, const Json& value, LoadContext& ctx) {
    ctx.PushField("layer");
    if (value.is_string()) {
        const int layer = LayerMask::NameToLayer(value.get_ref<const std::string&>());
        if (layer < 0)
            ctx.Fail(LoadErrorKind::UnknownName, "unknown layer \"" + value.get<std::string>() + "\"");
        go->SetLayer(layer);
    } else if (value.is_number() || value.is_binary()) {
        int layer = 0;
        FieldCodec<int>::Read(layer, value, ctx);
        if (layer < 0 || layer > 31)
            ctx.Fail(LoadErrorKind::OutOfRange,
                     "a layer is from 0 to 31 or a layer name, got " + value.dump());
        go->SetLayer(layer);
    } else {
        ctx.Expected("a layer number or name", value);
    }
    ctx.PopField();
}

namespace {

// Object levels of the build in progress, counted across the files it goes through: a template met inside
// another template's children nests on the same stack.
thread_local int tNesting = 0;

[[noreturn]] void FailTooDeep(LoadContext& ctx) {
    ctx.Fail(LoadErrorKind::TooDeep, "objects nest more than " + std::to_string(LoadLimits::kObjectDepth) +
                                         " levels deep (templates included)");
}

// One object level for as long as it lives; too many fail the build.
class NestingLevel {
public:
    explicit NestingLevel(LoadContext& ctx) {
        // A constructor that throws runs no destructor: the level is only taken when it fits.
        if (tNesting + 1 > LoadLimits::kObjectDepth) FailTooDeep(ctx);
        ++tNesting;
    }
    // Also runs when an exception unwinds a failed build, so the counter returns to its earlier
    // value and the next build on this thread starts clean.
    ~NestingLevel() { --tNesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    // Levels above the object being built.
    static int outer() { return tNesting - 1; }
};

// Files "#id" names the object or component; each id once per file.
void RegisterId(const Json& entry, Object* named, LoadContext& ctx) {
    auto id = entry.find("id");
    if (id == entry.end()) return;
    ctx.PushField("id");
    if (!id->is_string()) ctx.Expected("a string", *id);
    // Objects and components share one set of ids. emplace does not replace an entry, so a second
    // use of an id is noticed and fails the build.
    if (!ctx.ids.emplace(id->get<std::string>(), named).second)
        ctx.Fail("duplicate id \"" + id->get<std::string>() + "\"");
    ctx.PopField();
}

}  // namespace

GameObject* SceneBuilder::BuildObject(const Json& entry, GameObject* parent, LoadContext& ctx,
                                      bool asTemplate, std::vector<GameObject*>& made) {
    if (!entry.is_object()) ctx.Expected("an object entry", entry);
    NestingLevel level(ctx);
    GameObject* go = MakeObject(entry, ctx, asTemplate);
    // Recorded before anything else is read, so that a failure in the object's keys, components or
    // children still finds it for Discard. Of a template's copy only the root is recorded; the
    // rest is reached through it.
    made.push_back(go);
    // Linked before the children are read. BuildOrDiscard tells partial roots from children by
    // their parent, so a child without this link would be discarded as a root of its own.
    if (parent) {
        go->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(go->transform_);
    }
    ReadEntryInto(*go, entry, kObjectKeys, "an object entry", ctx, asTemplate, made);
    // Overrides come after the entry's own children, so a path can name one of those too. The
    // template's children were there first and win when names are equal.
    ApplyOverrides(*go, entry, ctx, asTemplate, made);
    return go;
}

void SceneBuilder::ReadEntryInto(GameObject& go, const Json& entry, const std::vector<std::string>& keys,
                                 const char* what, LoadContext& ctx, bool asTemplate,
                                 std::vector<GameObject*>& made) {
    // Reading a child or an override points ctx.object at another object, so each level saves the
    // outer one and puts it back at the end.
    const GameObject* outer = ctx.object;
    ctx.object = &go;
    ReadObjectKeys(go, entry, keys, what, ctx);
    if (auto list = entry.find("components"); list != entry.end()) {
        ctx.PushField("components");
        if (!list->is_array()) ctx.Expected("a list", *list);
        // Popped before the components are read, because AddComponent adds its own path: the list
        // position while the type is unknown, and the type's name after that.
        ctx.PopField();
        for (size_t index = 0; index < list->size(); ++index) AddComponent(go, (*list)[index], index, ctx);
    }
    if (auto children = entry.find("children"); children != entry.end()) {
        if (!children->is_array()) {
            ctx.PushField("children");
            ctx.Expected("a list", *children);
        }
        for (const Json& child : *children) BuildObject(child, &go, ctx, asTemplate, made);
    }
    ctx.object = outer;
}

void SceneBuilder::ApplyOverrides(GameObject& go, const Json& entry, LoadContext& ctx, bool asTemplate,
                                  std::vector<GameObject*>& made) {
    auto list = entry.find("overrides");
    if (list == entry.end()) return;
    const GameObject* outer = ctx.object;
    ctx.object = &go;
    ctx.PushField("overrides");
    // Checked ahead of the list itself, so an entry without a template fails even when its
    // overrides are empty.
    if (!entry.contains("template"))
        ctx.Fail("overrides change the objects a \"template\" makes; this entry names none");
    if (!list->is_array()) ctx.Expected("a list", *list);
    for (size_t index = 0; index < list->size(); ++index) {
        const Json& o = (*list)[index];
        ctx.PushIndex(index);
        if (!o.is_object()) ctx.Expected("an override entry", o);
        auto path = o.find("path");
        if (path == o.end() || !path->is_string()) {
            ctx.PushField("path");
            ctx.Fail("an override names the object it changes under \"path\" (\"Body\", \"Head/Ear\")");
        }
        GameObject* target = FindBelow(&go, path->get_ref<const std::string&>());
        if (!target) {
            ctx.PushField("path");
            ctx.Fail(LoadErrorKind::UnknownName,
                     "the template makes no object \"" + path->get<std::string>() + "\"");
        }
        // Overrides apply in list order and link new children at once, so a later path can name an
        // object that an earlier override added. The keys allowed here leave out "overrides", so
        // strict loading refuses nested ones.
        ReadEntryInto(*target, o, kOverrideKeys, "an override entry", ctx, asTemplate, made);
        ctx.object = &go;
        ctx.PopField();
    }
    ctx.PopField();
    ctx.object = outer;
}

GameObject* SceneBuilder::MakeObject(const Json& entry, LoadContext& ctx, bool asTemplate) {
    // Static because ReadString may return a reference to it.
    static const std::string kDefaultName = "GameObject";
    const std::string& name = ReadString(entry, "name", kDefaultName, ctx);
    auto tpl = entry.find("template");
    if (tpl == entry.end()) {
        auto owned = std::unique_ptr<GameObject>(new GameObject());
        // The plain pointer is taken before ownership moves to the Runtime, since owned is empty
        // afterwards.
        GameObject* go = owned.get();
        Runtime::Current().RegisterObject(std::move(owned));
        go->isTemplate_ = asTemplate;
        go->SetName(name);
        return go;
    }
    ctx.PushField("template");
    if (!tpl->is_string()) ctx.Expected("a template path", *tpl);
    const std::string& path = tpl->get_ref<const std::string&>();
    // The depth check below adds the template's height to the levels above this object, without
    // counting the object itself, because the copy's root takes its place. Two levels above and a
    // template 3 levels high reach level 5.
    GameObject* original = Resources::LoadTemplateFrom(path, ctx);
    if (!original) ctx.Fail(LoadErrorKind::Missing, "cannot load template \"" + path + "\"");
    // A cached template is cloned without being built again: its own levels count here.
    if (NestingLevel::outer() + HierarchyHeight(*original) > LoadLimits::kObjectDepth) FailTooDeep(ctx);
    ctx.PopField();
    GameObject* go = CloneDetached(*original, asTemplate);
    // Without a "name" in the entry the copy keeps the name of the template's root, not the
    // default name.
    if (entry.contains("name")) go->SetName(name);
    return go;
}

void SceneBuilder::ReadObjectKeys(GameObject& go, const Json& entry, const std::vector<std::string>& keys,
                                  const char* what, LoadContext& ctx) {
    if (ctx.strictKeys) {
        // Counts how many of the entry's keys are in the list. An entry with "name", "position"
        // and a misspelt "scael" has 3 keys but only 2 known ones.
        size_t known = 0;
        for (const std::string& key : keys) known += entry.contains(key) ? 1 : 0;
        CheckUnknownKeys(entry, known, keys, what, {}, ctx);
    }
    // The current tag is the fallback, so a copy without a "tag" in its entry keeps the
    // template's.
    go.tag_ = ReadString(entry, "tag", go.tag_, ctx);
    if (auto it = entry.find("layer"); it != entry.end()) ReadLayer(&go, *it, ctx);
    if (auto it = entry.find("active"); it != entry.end()) {
        ctx.PushField("active");
        if (!it->is_boolean()) ctx.Expected("true or false", *it);
        // Only the object's own flag is written. Nothing is activated during a build; Attach does
        // that once all the objects are in place.
        go.activeSelf_ = it->get<bool>();
        ctx.PopField();
    }
    ReadTransform(go.transform_, entry, ctx);
    RegisterId(entry, &go, ctx);
}

void SceneBuilder::AddComponent(GameObject& go, const Json& c, size_t index, LoadContext& ctx) {
    // Lookup by key needs an object, so any other value takes the end iterator and fails in the
    // check below.
    auto typeKey = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || typeKey == c.end() || !typeKey->is_string()) {
        ctx.PushField("components");
        ctx.PushIndex(index);
        ctx.Fail("a component entry needs a \"type\"");
    }
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        ctx.PushField("components");
        ctx.PushIndex(index);
        ctx.Fail(LoadErrorKind::UnknownName, "unknown component type \"" + typeName + "\"");
    }
    ctx.PushField(type->name.c_str());
    // Refused because the object already has its transform, which ReadTransform fills from the
    // entry's own keys.
    if (type == &Transform::StaticType())
        ctx.Fail("the transform is given by \"position\", \"rotation\" and \"scale\"");
    if (!type->IsSubclassOf(Component::StaticType()) || !type->create)
        ctx.Fail("\"" + typeName + "\" is not a component that can be added");
    std::unique_ptr<Object> created = type->create();
    auto* component = static_cast<Component*>(created.release());
    component->gameObject_ = &go;
    // The object owns the component before its fields are read, so a field that fails to load does
    // not leak it: discarding the object frees both. The back pointer is set first, so it is there
    // while the fields are read.
    go.components_.push_back(std::unique_ptr<Component>(component));
    ReadComponentFields(*type, *component, c, ctx);
    RegisterId(c, component, ctx);
    ctx.PopField();
}

template <class BuildAll>
static void BuildOrDiscard(LoadContext& ctx, std::vector<GameObject*>& made, BuildAll&& build) {
    try {
        build();
        // Runs after the whole build, when the ids of all entries have been registered, so an
        // entry can refer to one further down the file. Inside the try, a failing fixup discards
        // the objects like any other error.
        ctx.RunFixups();
    } catch (...) {
        // Roots of the partial build, including one whose children failed.
        std::vector<GameObject*> partialRoots;
        // made also lists children, and Discard frees a whole subtree, so only objects without a
        // parent may be passed on; otherwise a child would be released twice.
        for (GameObject* go : made)
            if (!go->parentObject()) partialRoots.push_back(go);
        SceneBuilder::Discard(partialRoots);
        throw;
    }
}

// The caller must hand the returned roots to Attach or Discard, since no scene lists them yet. The
// roots keep the order of the entries.
std::vector<GameObject*> SceneBuilder::Build(const Json& objects, LoadContext& ctx, bool asTemplates) {
    std::vector<GameObject*> roots, made;
    BuildOrDiscard(ctx, made, [&] {
        if (!objects.is_array()) {
            ctx.PushField("objects");
            ctx.Expected("a list", objects);
        }
        roots.reserve(objects.size());
        for (const Json& entry : objects)
            roots.push_back(BuildObject(entry, nullptr, ctx, asTemplates, made));
    });
    return roots;
}

// A failure leaves by exception, so a returned pointer is not null.
GameObject* SceneBuilder::BuildSingle(const Json& entry, LoadContext& ctx, bool asTemplate) {
    std::vector<GameObject*> made;
    GameObject* root = nullptr;
    BuildOrDiscard(ctx, made, [&] { root = BuildObject(entry, nullptr, ctx, asTemplate, made); });
    return root;
}

void SceneBuilder::Attach(Scene* scene, const std::vector<GameObject*>& roots) {
    Runtime& rt = Runtime::Current();
    // All roots join the scene before any is activated, so code that runs on activation already
    // finds the complete scene and not just the roots ahead of it.
    for (GameObject* root : roots) {
        for (GameObject* go : root->Subtree(true)) go->scene_ = scene;
        rt.scenes().AddRoot(scene, root);
    }
    // First the objects that become active are gathered, then their activation runs. Handles are
    // used because activation code may destroy objects still waiting in the list.
    std::vector<Ref<GameObject>> became;
    for (GameObject* root : roots)
        if (!root->IsDestroyed()) root->MarkActive(true, became);
    GameObject::RunActivation(became);
}

void SceneBuilder::Discard(const std::vector<GameObject*>& roots) {
    Runtime& rt = Runtime::Current();
    for (GameObject* root : roots) {
        // The list is taken while the hierarchy is intact. Everything in it is marked as being
        // destroyed before the first release, so whatever runs during a release sees the whole
        // subtree as going away.
        std::vector<GameObject*> subtree = root->Subtree(true);
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            (*it)->destroying_ = true;
            for (const auto& c : (*it)->components_) c->destroying_ = true;
        }
        // A parent outside the discarded subtree would otherwise keep a pointer to a freed
        // transform.
        if (root->transform_->parent_) std::erase(root->transform_->parent_->children_, root->transform_);
        root->transform_->parent_ = nullptr;
        // Back to front, so that children are released before their parents.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) rt.ReleaseObject(*it);
    }
}

// Works in two passes: the first makes all objects and components and maps each original to its
// copy, the second copies the component fields with that map at hand. Copying fields in the first
// pass would meet references to objects that have no copy yet.
GameObject* SceneBuilder::CloneDetached(const GameObject& original, bool asTemplate) {
    Runtime& rt = Runtime::Current();
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Parents must come before their children in this list: the copy of a child looks up its
    // parent's copy in the map, and at() throws if it is not there.
    std::vector<GameObject*> sources = original.Subtree(true);
    for (const GameObject* src : sources) {
        auto owned = std::unique_ptr<GameObject>(new GameObject());
        GameObject* go = owned.get();
        rt.RegisterObject(std::move(owned));
        go->SetName(src == &original ? src->name() + (original.IsTemplate() ? "" : "") : src->name());
        go->tag_ = src->tag_;
        go->layer_ = src->layer_;
        go->activeSelf_ = src->activeSelf_;
        // Taken from the caller and not from the source, so a template can be copied into a live
        // object.
        go->isTemplate_ = asTemplate;
        go->transform_->SetLocalPosition(src->transform_->localPosition_);
        go->transform_->SetLocalRotation(src->transform_->localRotation_);
        go->transform_->SetLocalScale(src->transform_->localScale_);
        ctx.map[src] = go;
        // Mapped by hand because the loop over components below skips the transform.
        ctx.map[src->transform_] = go->transform_;
        // The original may itself have a parent, which is not part of the copy and not in the map.
        // Leaving the original out keeps the copy's root without a parent.
        if (GameObject* srcParent = src->parentObject(); srcParent && src != &original) {
            GameObject* parent = static_cast<GameObject*>(ctx.map.at(srcParent));
            go->transform_->parent_ = parent->transform_;
            parent->transform_->children_.push_back(go->transform_);
        }
        for (const auto& c : src->components_) {
            // The new object comes with a transform of its own, so copying this one would give it
            // two. Components that are being destroyed are left behind and get no entry in the
            // map.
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

GameObject* SceneBuilder::Clone(const GameObject& original, const Vec3& localPosition,
                                const Quat& localRotation, GameObject* parent) {
    Runtime& rt = Runtime::Current();
    GameObject* root = CloneDetached(original, false);
    root->SetName(original.name() + "(Clone)");
    // Position and rotation are replaced by the caller's, while the scale stays that of the
    // original.
    root->transform_->SetLocalPosition(localPosition);
    root->transform_->SetLocalRotation(localRotation);
    if (parent) {
        root->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(root->transform_);
        // Under a parent the copy joins the parent's scene but not its list of roots, which is for
        // objects without a parent.
        for (GameObject* go : root->Subtree(true)) go->scene_ = parent->scene_;
        // Comes last, after the links and the scene are set, so that code run on activation sees
        // the copy in its final place. The parent's state is passed in because a copy under an
        // inactive parent must not become active.
        root->RefreshActive(parent->activeInHierarchy_);
    } else {
        // Without a parent the copy becomes a root of the active scene, which is created here if
        // there is none.
        Scene* scene = rt.scenes().SceneForNewObject();
        for (GameObject* go : root->Subtree(true)) go->scene_ = scene;
        rt.scenes().AddRoot(scene, root);
        root->RefreshActive(true);
    }
    return root;
}

}  // namespace Engine
