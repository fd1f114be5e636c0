#include "engine/gpu/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {
bool Holds(const ScreenArea& a, int64_t x, int64_t y) {
    return x >= a.x && x < int64_t{a.x} + a.width && y >= a.y && y < int64_t{a.y} + a.height;
}

// `start` moved so that [start, start + length) lies in [lo, lo + span), the start side winning.
int64_t Clamp(int64_t start, int64_t length, int64_t lo, int64_t span) {
    return std::max(lo, std::min(start, lo + span - length));
}
}  // namespace

WindowFit FitWindow(int width, int height, std::optional<WindowPlace> place,
                    const std::vector<DisplayArea>& displays) {
    WindowFit fit{width, height, place.has_value(), place ? place->x : 0, place ? place->y : 0};
    if (displays.empty()) return fit;
    const DisplayArea* target = &displays.front();
    if (place) {
        // The middle of the window as asked, before any cut: where the player left it.
        const int64_t mx = int64_t{place->x} + width / 2, my = int64_t{place->y} + height / 2;
        const auto it = std::find_if(displays.begin(), displays.end(),
                                     [&](const DisplayArea& d) { return Holds(d.bounds, mx, my); });
        if (it == displays.end()) {
            fit.placed = false;
        } else {
            target = &*it;
        }
    }
    const ScreenArea& u =
        target->usable.width > 0 && target->usable.height > 0 ? target->usable : target->bounds;
    fit.width = std::min(width, u.width);
    fit.height = std::min(height, u.height);
    if (fit.placed) {
        fit.x = static_cast<int>(Clamp(place->x, fit.width, u.x, u.width));
        fit.y = static_cast<int>(Clamp(place->y, fit.height, u.y, u.height));
    }
    return fit;
}

}  // namespace Engine
