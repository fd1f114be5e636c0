// Painter: the level's palette, its mixing and variation tables, and the colour the child has selected.
//
//     Painter* p = Painter::Instance();            // the scene's painter (found or created)
//     p->SelectColor("Red");                       // from a colour button: logs "Selected : Red"
//     std::string next = p->MixColor(part);        // a fill starts: the part's new colour name
//     Engine::Rgba c = p->GetColor(next);
//     if (Painter* p = Painter::Existing()) ...    // "if a painter exists": never creates one
//
// Colours are named; names are compared exactly. GetColor of a name the palette lacks (the empty name
// included) gives the base colour `bColor`'s colour; white when the base colour itself is missing.
//
// Mixing (MixColor(surface), painting the selected colour over a surface):
// - an unpainted surface (its name is `bColor`) takes the selected colour, whatever the rules say;
// - otherwise the rule for (selected, surface) decides, in either order of its ingredients; when two rules
//   name the same pair, the later one in `result` wins;
// - with no rule the surface keeps its own colour.
// The result is kept as `lastMix` and logged as "Mix : <result> = <selected> + <surface>".
//
// The tables are built from the records once, the first time the painter is created or used (parts ask
// for colours when their own objects are created, whichever comes first in the scene). A `main` that
// appears twice in `variations` logs "<main> Color present multiple time : refresh from editor" and the
// first record stays; a palette colour without a variation record logs "<name> Color has no variation".
// A base colour, mixing ingredient or result, variation or variant that names no colour of the palette
// is logged as an error with its scene file, object and field (such a part would turn white for good).
//
// The painter is a participant of the Paint state only: GameMode enables it and plays `OnShow` when Paint
// is entered, and disables it and plays `OnHide` when Paint is left. PaintHere plays the painting sounds
// and particles through the feedback component (TouchCovfefe) on the painter's own object, if it has one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/flow/i_game_state.h"
#include "game/painting/struct_datas.h"
#include "game/shared_copy/data_records.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

class Painter : public StudioWorbel::Tools::MonoSingleton<Painter>, public IGameState {
    ENGINE_OBJECT(Painter, StudioWorbel::Tools::MonoSingleton<Painter>)
public:
    // ---- settings ----
    std::string bColor;
    std::vector<ColorEnumeration> enumeration;
    std::vector<ColorResult> result;
    std::vector<ColorVariation> variations;
    DataEnum_Animation OnShow;
    DataEnum_Animation OnHide;
    Engine::Vec3 offsetParticle;       // in the frame of the touching ray
    std::vector<int> onPaintSound;     // indices into the feedback component's sounds
    std::vector<int> onPaintParticle;  // indices into its particle templates

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("bColor", bColor);
        v("enumeration", enumeration);
        v("result", result);
        v("variations", variations);
        v("OnShow", OnShow);
        v("OnHide", OnHide);
        v("offsetParticle", offsetParticle);
        v("onPaintSound", onPaintSound);
        v("onPaintParticle", onPaintParticle);
    }

    // ---- colours ----
    Engine::Rgba GetColor(const std::string& nameColor);
    // A uniformly random variant of `originColor`, or `originColor` itself when it has none.
    std::string GetVariantColor(const std::string& originColor);
    void SelectColor(const std::string& newColor);
    std::string MixColor(const std::string& surface);
    // In the table of `p`: painting `p` over `s` gives `r` (overwrites).
    void AddMix(const std::string& p, const std::string& s, const std::string& r);
    // Painting sounds and particles for a fill at `pos`, touched along `ray`.
    void PaintHere(Engine::Vec3 pos, const Engine::Ray& ray);

    Engine::Rgba BaseColor() { return GetColor(bColor); }
    const std::string& BaseColorRaw() const { return bColor; }
    Engine::Rgba CurrentColor() { return GetColor(selectedColor()); }
    const std::string& CurrentColorRaw() const { return selectedColor(); }
    // The colour of the latest fill; the base colour before the first one.
    Engine::Rgba LastMixedColor() { return GetColor(lastMix_.value_or(std::string())); }
    const std::optional<std::string>& lastMix() const { return lastMix_; }
    const std::vector<ColorResult>& Result() const { return result; }
    const std::string& selectedColor() const { return selectedColor_.has_value() ? *selectedColor_ : bColor; }

    // ---- tables, for tools and tests ----
    const std::map<std::string, Engine::Rgba>& enumCorresp();
    const std::map<std::string, std::map<std::string, std::string>>& resCorresp();
    const std::map<std::string, std::vector<std::string>>& varCorresp();
    // The feedback component found on the painter's object at set-up, or nullptr.
    TouchCovfefe* cofee() const { return cofee_.Get(); }

    // ---- IGameState ----
    GameMode::States States() const override;
    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

    void Init() override;
    void Deinit() override;

protected:
    void OnCreate() override;

private:
    // Builds whatever table does not exist yet (in the order mixing, variations, palette).
    void BuildTables();
    // Logs, with the field that holds it, every colour name of the records that the palette lacks.
    void ReportUnknownNames() const;

    std::optional<std::map<std::string, std::map<std::string, std::string>>> resCorresp_;
    std::optional<std::map<std::string, std::vector<std::string>>> varCorresp_;
    std::optional<std::map<std::string, Engine::Rgba>> enumCorresp_;
    std::optional<std::string> selectedColor_;  // bColor until a colour is selected
    std::optional<std::string> lastMix_;
    Engine::Ref<TouchCovfefe> cofee_;
    bool registered_ = false;
};

}  // namespace StudioWorbel::WorbelColors
