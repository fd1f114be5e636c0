// GateLock: how the parental check answers repeated wrong entries, so that tapping at random costs time.
//
//     GateLock lock;                 // settings: lockSeconds, wrongBeforeLock, forgiveSeconds
//     lock.Load();                   // what the last check left (stored settings)
//     lock.Wrong();                  // the third wrong entry in a row locks for lockSeconds[0], the fourth
//                                    // for lockSeconds[1], ... (the last step repeats); a
//                                    // wrongBeforeLock of 0 never locks
//     lock.Advance(dt);              // counts the lock down; forgiveSeconds of calm after it forget the
//     count lock.Right();                  // a right entry forgets everything
//
// The count and the time left are stored ("parentalWrong", "parentalLockLeft", "parentalLockLength") at
// every change and by Store(), so closing the check, leaving the scene or restarting the game keeps the
// lock; a lock only counts down while a check is loaded, never by itself.
#pragma once

#include <vector>

namespace StudioWorbel::Tools {

struct GateLock {
    std::vector<float> lockSeconds{10.0f, 30.0f, 60.0f, 120.0f, 300.0f};
    int wrongBeforeLock = 3;
    float forgiveSeconds = 300.0f;

    int wrong = 0;        // wrong entries in a row
    float left = 0.0f;    // seconds the keypad stays locked
    float length = 0.0f;  // seconds the current lock lasts in all (for its picture)
    float calm = 0.0f;    // seconds since the last lock ended (or the last wrong entry)

    bool Locked() const { return left > 0.0f; }
    // 1 when a lock starts, falling to 0 when it ends; 0 without a lock.
    float LeftFraction() const { return length > 0.0f && left > 0.0f ? left / length : 0.0f; }
    void Wrong();
    void Right();
    // False while nothing changed that the picture must show (the lock still runs or there is none).
    bool Advance(float seconds);
    void Load();
    void Store() const;
};

}  // namespace StudioWorbel::Tools
