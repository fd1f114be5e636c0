/*
 * Keeps the painting palette, mixes the selected colour with a surface's colour, and plays the
 * paint feedback. BuildTables turns the designer's lists into maps on first need, and colour
 * lookups, variants and mixes read those maps by name. Init registers the painter with the
 * GameMode, whose Paint state then enables it and plays its show animations, while leaving the
 * state disables it; Deinit undoes the registration.
 */
#include "game/painting/painter.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/shared_copy/game_actions.h"
#include "toolkit/extensions/transform_extensions.h"

namespace StudioWorbel::WorbelColors {

void Painter::OnCreate() {
    BuildTables();
    cofee_ = GetComponent<TouchCovfefe>();
}

// Each table is an optional whose presence means built, so repeated calls cost nothing and an
// empty list is not processed again. The variations must be built before the palette, which looks
// into them.
void Painter::BuildTables() {
    if (!resCorresp_) {
        resCorresp_.emplace();
        for (const ColorResult& r : result) {
            // Entered in both orders, so that a blue and yellow entry is found whichever of the
            // two is selected and whichever is on the surface.
            AddMix(r.iprimary, r.isecondary, r.iresult);
            AddMix(r.isecondary, r.iprimary, r.iresult);
        }
    }
    if (!varCorresp_) {
        varCorresp_.emplace();
        for (const ColorVariation& v : variations) {
            // The first entry of a name stays, and the variants of a repeated one are not merged
            // into it.
            if (varCorresp_->count(v.main)) {
                Engine::Log::Error(v.main + " Color present multiple time : refresh from editor");
                continue;
            }
            varCorresp_->emplace(v.main, v.variants);
        }
    }
    if (!enumCorresp_) {
        enumCorresp_.emplace();
        for (const ColorEnumeration& e : enumeration) {
            // A second entry of the same name cannot enter the map: the first one stays.
            if (!enumCorresp_->emplace(e.name, e.color).second)
                Engine::Log::Warning(e.name + " Color present multiple time in the palette");
            // Only a notice: GetVariantColor returns such a colour unchanged.
            if (!varCorresp_->count(e.name)) Engine::Log::Info(e.name + " Color has no variation");
        }
        // Inside this block so that the names are checked once, right after the palette is
        // complete.
        ReportUnknownNames();
    }
}

void Painter::ReportUnknownNames() const {
    // A painter made from nothing (no palette at all) has nothing to check against.
    if (enumeration.empty()) return;
    const Engine::Scene* scene = gameObject()->scene();
    const std::string where = "Painter: scenes/" + (scene ? scene->name() : std::string("?")) +
                              ".json, object \"" +
                              StudioWorbel::Tools::Extensions::HierarchyPath(transform()) + "\", ";
    // Logs the exact field at fault, for example result[2].iprimary, and changes nothing: an
    // unknown name stays in the tables.
    auto check = [&](const std::string& name, const std::string& field) {
        if (!enumCorresp_->count(name))
            Engine::Log::Error(where + field + ": \"" + name + "\" is not a colour of the palette");
    };
    check(bColor, "bColor");
    for (size_t i = 0; i < result.size(); ++i) {
        const std::string at = "result[" + std::to_string(i) + "].";
        check(result[i].iresult, at + "iresult");
        check(result[i].iprimary, at + "iprimary");
        check(result[i].isecondary, at + "isecondary");
    }
    for (size_t i = 0; i < variations.size(); ++i) {
        const std::string at = "variations[" + std::to_string(i) + "]";
        check(variations[i].main, at + ".main");
        for (size_t j = 0; j < variations[i].variants.size(); ++j)
            check(variations[i].variants[j], at + ".variants[" + std::to_string(j) + "]");
    }
}

const std::map<std::string, Engine::Rgba>& Painter::enumCorresp() {
    // Building on demand lets callers use the tables before OnCreate has run.
    BuildTables();
    return *enumCorresp_;
}

const std::map<std::string, std::map<std::string, std::string>>& Painter::resCorresp() {
    BuildTables();
    return *resCorresp_;
}

const std::map<std::string, std::vector<std::string>>& Painter::varCorresp() {
    BuildTables();
    return *varCorresp_;
}

// An unknown name falls back to the colour of bColor, and to white if the palette lacks that as
// well.
Engine::Rgba Painter::GetColor(const std::string& nameColor) {
    const auto& palette = enumCorresp();
    if (auto it = palette.find(nameColor); it != palette.end()) return it->second;
    if (auto it = palette.find(bColor); it != palette.end()) return it->second;
    return Engine::Rgba::White;
}

std::string Painter::GetVariantColor(const std::string& originColor) {
    const auto& table = varCorresp();
    auto it = table.find(originColor);
    // Covers both a colour without an entry and an entry with an empty list, for which there is no
    // valid index to draw.
    if (it == table.end() || it->second.empty()) return originColor;
    return it->second[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(it->second.size())))];
}

void Painter::SelectColor(const std::string& newColor) {
    selectedColor_ = newColor;
    Engine::Log::Info("Selected : " + newColor);
}

// One direction only: p is the selected colour and s the surface in MixColor's lookup. A pair
// entered again takes the newer result.
void Painter::AddMix(const std::string& p, const std::string& s, const std::string& r) {
    if (!resCorresp_) resCorresp_.emplace();
    (*resCorresp_)[p][s] = r;
}

std::string Painter::MixColor(const std::string& surface) {
    lastMix_ = surface;
    const std::string& selected = selectedColor();
    std::string mixed = surface;
    // A surface still in the base colour takes the selected colour as it is, without a look at the
    // mix table.
    if (surface == bColor) {
        mixed = selected;
    } else {
        // Looked up by selected colour, then by surface. If yellow on blue is listed as green, a
        // blue surface becomes green; a pair that is not listed leaves the surface's colour
        // unchanged.
        const auto& table = resCorresp();
        if (auto inner = table.find(selected); inner != table.end())
            if (auto entry = inner->second.find(surface); entry != inner->second.end()) mixed = entry->second;
    }
    lastMix_ = mixed;
    Engine::Log::Info("Mix : " + mixed + " = " + selected + " + " + surface);
    return mixed;
}

void Painter::PaintHere(Engine::Vec3 pos, const Engine::Ray& ray) {
    TouchCovfefe* feedback = cofee_.Get();
    if (!feedback) return;
    for (int sound : onPaintSound) feedback->StartAudio(sound);
    if (onPaintParticle.empty()) return;
    Engine::Vec3 up = Engine::Vec3::Up;
    // The camera's up direction, negated, fixes the roll of the offset around the ray; without a
    // main camera the world's up is used.
    if (Engine::Camera* camera = Engine::Camera::main()) up = -camera->transform()->up();
    // Turns offsetParticle from the ray's frame into the world. As it is subtracted below, an
    // offset of 0.5 along the ray puts the effect 0.5 back towards where the ray came from.
    const Engine::Vec3 offset = Engine::Quat::LookRotation(ray.direction, up) * offsetParticle;
    for (int particle : onPaintParticle) feedback->StartParticle(particle, pos - offset);
}

GameMode::States Painter::States() const {
    // Starts from an empty value and adds Paint, the one state this painter belongs to.
    return GameMode::With(GameMode::States{}, GameMode::States::Paint);
}

void Painter::OnStateEnable(GameMode::States /*previousState*/) {
    // The component's enabled flag follows the state: on in Paint, off again in OnStateDisable.
    SetEnabled(true);
    GameActions::PlayAnimations(OnShow);
}

void Painter::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
    GameActions::PlayAnimations(OnHide);
}

void Painter::Init() {
    // Does nothing if OnCreate has built the tables already; the feedback lookup below is likewise
    // made only if still needed.
    BuildTables();
    if (cofee_.IsEmpty()) cofee_ = GetComponent<TouchCovfefe>();
    // Deinit goes by this flag, so only a painter that came through here is unregistered.
    registered_ = true;
    GameMode::Instance()->Register(this);
}

void Painter::Deinit() {
    if (!registered_) return;  // a duplicate never registered with the mode
    // Cleared first, so a second Deinit returns early.
    registered_ = false;
    // Not through Instance(): a mode created during tear-down would outlive everything it could tell.
    if (auto mode = GameMode::Existing()) mode->Unregister(this);
}

ENGINE_REGISTER(Painter) {
    type.Method("SelectColor", &Painter::SelectColor);
}

}  // namespace StudioWorbel::WorbelColors
