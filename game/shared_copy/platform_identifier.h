// PlatformIdentifier: the store platform this build targets (Android). Nothing in the game reads it.
#pragma once

namespace StudioWorbel::WorbelColors {

enum class Platform : int { NONE = 0, PC_WINDOWS = 1, IOS = 2, ANDROID = 4, AMAZON = 8 };

struct PlatformIdentifier {
    static inline Platform platform = Platform::ANDROID;
};

}  // namespace StudioWorbel::WorbelColors
