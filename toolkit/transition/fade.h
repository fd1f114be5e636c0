// Fade: a timed progress from 0 to 1, stepped once per frame on the CoroutineHolder.
//
//     fade.Start(1.0f, [&](float t) { image->color.a = t; }, [&] { image->SetActive(false); });
//
// Each frame the remaining time shrinks by the frame time and `update` gets 1 - remaining / time, clamped
// to [0, 1]; when the time is used up `update` is dropped and `end` is called once. A Start while a fade
// runs restarts its time and replaces its callbacks; a Start after one has finished runs a new fade. A
// time of 0 or less ends at the first step with `update(1)`. Destroying the Fade stops it.
#pragma once

#include <functional>

namespace StudioWorbel::Tools {

class Fade {
public:
    Fade() = default;
    ~Fade();
    Fade(const Fade&) = delete;
    Fade& operator=(const Fade&) = delete;

    void Start(float time, std::function<void(float)> update, std::function<void()> end);
    bool started() const { return _started; }

private:
    bool Step();

    bool _started = false;
    float _timer = 0.0f;
    float _maxTime = 0.0f;
    std::function<void(float)> _update;
    std::function<void()> _end;
};

}  // namespace StudioWorbel::Tools
