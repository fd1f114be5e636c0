// LinkNotice: the parents' corner's answer when no browser or mail program opened a link: `panel` shows,
// saying so, with the address in `address` for the parent to copy (for a mail link, the mail address
// alone, not the whole prepared message). Its own close button (and the back key) hide it.
//
//     { "type": "LinkNotice", "panel": "#linknotice", "address": "#linkaddress" }
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace StudioWorbel::WorbelColors {

class LinkNotice : public Engine::Component {
    ENGINE_OBJECT(LinkNotice, Engine::Component)
public:
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> address;

    LinkNotice() { SetWantsUpdates(true); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("panel", panel);
        v("address", address);
    }

    // What a parent copies: a mail link's address, any other link as it is.
    static std::string Shown(const std::string& link);
    void Hide();

protected:
    void Update() override;
};

}  // namespace StudioWorbel::WorbelColors
