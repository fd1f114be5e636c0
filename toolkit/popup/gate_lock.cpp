/*
 * Counts wrong answers and turns repeated ones into timed locks that grow along `lockSeconds`.
 * Wrong and Right change the state, Advance runs the clock, and Load restores what Store last
 * saved.
 */
#include "toolkit/popup/gate_lock.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/settings.h"

namespace StudioWorbel::Tools {

namespace {
constexpr const char* kWrong = "parentalWrong";
constexpr const char* kLeft = "parentalLockLeft";
constexpr const char* kLength = "parentalLockLength";
// Longer than any sensible lock: a damaged or edited setting never locks a parent out for days.
constexpr float kLongestLock = 3600.0f;
}  // namespace

void GateLock::Wrong() {
    ++wrong;
    calm = 0.0f;
    // With wrongBeforeLock 3 and lockSeconds {30, 60}, the third wrong answer locks for 30, the
    // fourth and all later ones for 60.
    const int step = wrong - wrongBeforeLock;
    if (wrongBeforeLock > 0 && step >= 0 && !lockSeconds.empty()) {
        length = std::clamp(lockSeconds[std::min<size_t>(static_cast<size_t>(step), lockSeconds.size() - 1)],
                            0.0f, kLongestLock);
        left = length;
    }
    Store();
}

void GateLock::Right() {
    wrong = 0;
    left = length = calm = 0.0f;
    Store();
}

bool GateLock::Advance(float seconds) {
    if (left > 0.0f) {
        left = std::max(0.0f, left - seconds);
        if (left > 0.0f) return false;
        length = 0.0f;
        Store();
        return true;
    }
    // The count outlives a lock, so the next wrong answer takes the next step; only forgiveSeconds
    // of calm outside a lock clear it here.
    if (wrong == 0) return false;
    calm += seconds;
    if (calm < forgiveSeconds) return false;
    wrong = 0;
    calm = 0.0f;
    Store();
    return true;
}

void GateLock::Load() {
    wrong = std::max(0, Engine::StoredSettings::GetInt(kWrong, 0));
    // A NaN would pass through std::clamp unchanged, so non-finite values are caught first and
    // become the longest lock.
    auto finite = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, kLongestLock) : kLongestLock; };
    left = finite(Engine::StoredSettings::GetFloat(kLeft, 0.0f));
    length = std::max(left, finite(Engine::StoredSettings::GetFloat(kLength, 0.0f)));
    calm = 0.0f;
}

void GateLock::Store() const {
    Engine::StoredSettings::SetInt(kWrong, wrong);
    Engine::StoredSettings::SetFloat(kLeft, left);
    Engine::StoredSettings::SetFloat(kLength, length);
    Engine::StoredSettings::Save();  // a lock must outlive a process that is killed
}

}  // namespace StudioWorbel::Tools
