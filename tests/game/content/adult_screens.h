// The parents' corner, the parental check and their dialogs are for adults: they read, and they are not
// what the child-screen checks (pictures, tap answers, layout) are about.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

inline bool ForAdults(const Engine::GameObject* go) {
    for (const Engine::Transform* t = go->transform(); t; t = t->parent()) {
        const std::string& n = t->gameObject()->name();
        if (n.rfind("Parent", 0) == 0 || n.rfind("RateMe", 0) == 0 || n.find("Dialog") != std::string::npos ||
            n.find("Quit") != std::string::npos)
            return true;
    }
    return false;
}
