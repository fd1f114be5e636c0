// Particle effects that follow the painting.
//
// ParticleColor, when enabled, gives the particle system on its object the selected colour
// (`SelectedColor`) or the colour of the latest fill (`MixColor`) as its start colour. Before the first
// fill of a level, or with no painter in the scene, the effect keeps its own start colour.
//
// ParticleStartTimer, when created, stops and clears the particle system on its object and plays it again
// after `fixedTimeStart` seconds, or after a random time within `startTime` when `randomStart` is set. The
// timer runs on the CoroutineHolder; an effect destroyed before it fires is simply not played.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "game/shared_copy/min_max_slider.h"

namespace StudioWorbel::WorbelColors {

class ParticleColor : public Engine::Component {
    ENGINE_OBJECT(ParticleColor, Engine::Component)
public:
    enum class ColorType : int32_t { SelectedColor = 0, MixColor = 1 };

    ColorType typeColor = ColorType::SelectedColor;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("typeColor", typeColor);
    }

    ParticleColor() { SetWantsUpdates(false); }

protected:
    void OnEnable() override;
};

class ParticleStartTimer : public Engine::Component {
    ENGINE_OBJECT(ParticleStartTimer, Engine::Component)
public:
    bool randomStart = false;
    MinMaxSlider startTime{0.0f, 20.0f, 0.5f, 2.0f};
    float fixedTimeStart = 2.0f;  // seconds

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("randomStart", randomStart);
        v("startTime", startTime);
        v("fixedTimeStart", fixedTimeStart);
    }

    ParticleStartTimer() { SetWantsUpdates(false); }

    // The delay chosen at creation (seconds), -1 when there was no particle system.
    float delay() const { return delay_; }

protected:
    void OnCreate() override;

private:
    float delay_ = -1.0f;
};

}  // namespace StudioWorbel::WorbelColors
