// Keyframed float curves for animation: AnimationCurve evaluates a cubic Hermite spline through its
// keys, each key giving its value and the slopes (value per second) arriving at and leaving it.
//
//   AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f);
//   float v = c.Evaluate(0.25f);
//
// Keys are kept sorted by time and times are unique: adding a key at a time that already has one is
// refused. Outside the key range the curve holds the first or last value (so +infinity gives the last
// key's value); an empty curve evaluates to 0, a single key to its value, a NaN time to the first
// key's value. An infinite tangent makes the segment a step that holds the earlier key's value.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; later duplicates of a time are dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // Straight line from (t0, v0) to (t1, v1): both tangents are the slope. Equal times give one key.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Smooth start and stop between (t0, v0) and (t1, v1): zero tangents. Equal times give one key.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Index of the inserted key, or -1 when a key already has that time (or the time is NaN).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    // Replaces key `index` by `key`, re-sorting; returns its new index, or -1 when index is out of
    // range or another key holds that time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void Clear() { keys_.clear(); }

    const std::vector<Keyframe>& Keys() const { return keys_; }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    // Number of keys.
    int Length() const { return static_cast<int>(keys_.size()); }
    bool Empty() const { return keys_.empty(); }
    // Time of the first and last key (0 for an empty curve) and the span between them.
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    float Duration() const { return EndTime() - StartTime(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
