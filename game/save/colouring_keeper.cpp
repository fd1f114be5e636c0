/*
 * Turns the colouring of a scene into a ColouringState and puts a stored one back. At start the
 * state is read, checked as a whole against the scene and then applied to parts, objects and the
 * camera queue; afterwards every change notification captures the scene again and overwrites or
 * erases the file. Objects and parts are matched by game object name, and progress is the length
 * of the finished run at the head of the line sorted by IdOrder. One file-level reference holds
 * the enabled keeper, which lets the static notification reach an instance.
 */
#include "game/save/colouring_keeper.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "game/camera/cinematic_camera.h"
#include "game/painting/colouring_changes.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/sequence/object_color.h"

namespace StudioWorbel::WorbelColors {

namespace {
// The last keeper enabled wins; a second one simply takes the place of the first.
Engine::Ref<ColouringKeeper> s_active;

// The first match is returned, so part names must be unique within an object for each saved colour
// to reach its own part.
PartTouch* PartNamed(ObjectColor& object, const std::string& name) {
    for (const auto& part : object.touches())
        if (PartTouch* p = part.Get(); p && p->gameObject()->name() == name) return p;
    return nullptr;
}
}  // namespace

namespace {
// Every change the parts and objects raise is saved by the active keeper.
[[maybe_unused]] const bool kListening = [] {
    // The listener is added under the address of `key` during static initialisation and stays for
    // the whole run, so it also fires while no keeper is enabled; NoteChange then does nothing.
    static const char key = 0;
    ColouringChanges::changed().Add(&key, [] { ColouringKeeper::NoteChange(); });
    return true;
}();
}  // namespace

ColouringKeeper* ColouringKeeper::Active() {
    return s_active.Get();
}

void ColouringKeeper::NoteChange() {
    if (ColouringKeeper* keeper = Active()) keeper->Save();
}

void ColouringKeeper::OnEnable() {
    s_active = this;
}

void ColouringKeeper::OnDisable() {
    // If another keeper was enabled in the meantime the reference is no longer ours, and clearing
    // it would stop that keeper's saves.
    if (s_active.Get() == this) s_active.Reset();
}

std::string ColouringKeeper::World() const {
    if (!world.empty()) return world;
    Engine::Scene* scene = gameObject()->scene();
    return scene ? scene->name() : std::string();
}

std::vector<ObjectColor*> ColouringKeeper::Objects() const {
    std::vector<ObjectColor*> out;
    Engine::Scene* scene = gameObject()->scene();
    if (!scene) return out;
    for (Engine::GameObject* root : scene->GetRootGameObjects())
        for (ObjectColor* o : root->GetComponentsInChildren<ObjectColor>(true))
            if (!o->IsDestroyed()) out.push_back(o);
    return out;
}

// Copies and objects with a negative order are not on the line. The sort is stable, so equal
// orders keep scene order: orders 2, -1, 0, 2 become 0, then the first 2, then the second 2.
std::vector<ObjectColor*> ColouringKeeper::Line(const std::vector<ObjectColor*>& objects) {
    std::vector<ObjectColor*> line;
    for (ObjectColor* o : objects)
        if (!o->IsSpawn() && o->IdOrder() >= 0) line.push_back(o);
    std::stable_sort(line.begin(), line.end(),
                     [](const ObjectColor* a, const ObjectColor* b) { return a->IdOrder() < b->IdOrder(); });
    return line;
}

ColouringState ColouringKeeper::Capture() const {
    return Capture(Objects());
}

// Records all the objects given, including those off the line, so copies and finished objects keep
// their colours too. `current` stays empty when nothing is being painted.
ColouringState ColouringKeeper::Capture(const std::vector<ObjectColor*>& objects) const {
    ColouringState state;
    state.world = World();
    if (ObjectColor* current = ObjectColor::Current()) state.current = current->gameObject()->name();
    for (ObjectColor* o : objects) {
        SavedObject saved{o->gameObject()->name(), o->IsFinished(), {}};
        for (const auto& part : o->touches())
            if (PartTouch* p = part.Get())
                saved.parts.push_back({p->gameObject()->name(), p->CurrentColor()});
        state.objects.push_back(std::move(saved));
    }
    return state;
}

bool ColouringKeeper::Apply(const ColouringState& state, std::string& why) {
    const std::vector<ObjectColor*> objects = Objects();
    std::map<std::string, ObjectColor*> byName;
    // emplace keeps the first object of a name; a later one with the same name is not reachable
    // from a save.
    for (ObjectColor* o : objects) byName.emplace(o->gameObject()->name(), o);
    // Without a painter there is no palette to compare with, and the colours are accepted
    // unchecked.
    Painter* painter = Painter::Existing();

    // Everything is checked before anything changes: a save that half fits is not used at all.
    std::set<std::string> finished;
    for (const SavedObject& saved : state.objects) {
        auto it = byName.find(saved.name);
        if (it == byName.end()) {
            why = "the scene has no object \"" + Engine::Log::Clip(saved.name) + "\"";
            return false;
        }
        for (const SavedPart& part : saved.parts) {
            if (!PartNamed(*it->second, part.name)) {
                why = "object \"" + Engine::Log::Clip(saved.name) + "\" has no part \"" +
                      Engine::Log::Clip(part.name) + "\"";
                return false;
            }
            if (painter && !painter->enumCorresp().count(part.color)) {
                why = "the palette has no colour \"" + Engine::Log::Clip(part.color) + "\"";
                return false;
            }
        }
        if (saved.finished) finished.insert(saved.name);
    }
    const std::vector<ObjectColor*> line = Line(objects);
    // Counts the finished objects at the head of the line. With finished, finished, open, open,
    // `done` is 2 and line[2] is to be painted; with finished, finished, open, finished, the loop
    // below meets index 3 and refuses the save.
    size_t done = 0;
    while (done < line.size() && finished.count(line[done]->gameObject()->name())) ++done;
    for (size_t i = done; i < line.size(); ++i)
        if (finished.count(line[i]->gameObject()->name())) {
            why = "its finished objects are not the first ones of the line";
            return false;
        }
    // This also catches an empty line (0 == 0), and it must come before the uses of line[done]
    // below, which would otherwise read past the end.
    if (done == line.size()) {
        why = "the world was finished";
        return false;
    }
    if (state.current != line[done]->gameObject()->name()) {
        why = "it paints \"" + Engine::Log::Clip(state.current) + "\" where the line says \"" +
              line[done]->gameObject()->name() + "\"";
        return false;
    }

    // The checks above guarantee that each lookup here succeeds, which is why neither the object
    // nor the part is tested for null. Anything added that can fail belongs above this point.
    for (const SavedObject& saved : state.objects) {
        ObjectColor* object = byName[saved.name];
        for (const SavedPart& part : saved.parts) PartNamed(*object, part.name)->SetColor(part.color);
    }
    for (size_t i = 0; i < done; ++i) line[i]->RestoreFinished();
    line[done]->ResumeHere();
    // The camera stops of the finished objects (and the waypoints on the way to them) leave the line.
    auto& poses = CinematicCamera::Queue();
    // Only real stops count towards `done`; waypoints and dead references are popped without
    // counting. With `done` 1 and a queue of waypoint, stop, waypoint, stop, the first two go and
    // the flight starts at the second waypoint. A queue that runs short ends the loop.
    for (size_t stops = 0; stops < done && poses.Count() > 0;) {
        CinematicCamera* pose = poses.Pop().Get();
        if (pose && !pose->isWaypoint) ++stops;
    }
    // On success `why` carries the progress summary that OnStart logs.
    why = std::to_string(done) + " of " + std::to_string(line.size()) + " objects finished, painting " +
          state.current;
    return true;
}

void ColouringKeeper::OnStart() {
    const std::string name = World();
    ColouringSave::RemoveAbandonedTemporaries();
    // Filled by Read when there is no usable save, or by Apply with either the misfit or the
    // summary, so both log lines can print it.
    std::string why;
    std::optional<ColouringState> state = ColouringSave::Read(name, why);
    if (state && Apply(*state, why))
        Engine::Log::Info("Colouring of " + name + " continues: " + why);
    else
        Engine::Log::Info("Colouring of " + name + " starts fresh: " + why);
}

void ColouringKeeper::Save() {
    const std::vector<ObjectColor*> objects = Objects();
    const std::vector<ObjectColor*> line = Line(objects);
    // all_of is also true for an empty line, so a scene without one takes the erasing path.
    const bool allFinished =
        std::all_of(line.begin(), line.end(), [](const ObjectColor* o) { return o->IsFinished(); });
    if (allFinished) {
        ColouringSave::Erase(World());
        return;
    }
    std::string why;
    // Write comes first in the condition, so each change tries again even after a failure; the
    // flag silences only the warning.
    if (ColouringSave::Write(Capture(objects), why) || warnedWrite_) return;
    // The colouring stays in the scene for this run; one line is enough however often it changes.
    warnedWrite_ = true;
    Engine::Log::Warning("Colouring of " + World() + " could not be saved (" + why +
                         "); it is kept for this run only");
}

// Saves this keeper directly instead of going through Active().
void ColouringKeeper::OnQuit() {
    Save();
}

ENGINE_REGISTER(ColouringKeeper) {}

}  // namespace StudioWorbel::WorbelColors
