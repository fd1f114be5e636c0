/*
 * Polls the link opener's failures on each update and shows the latest one in a panel until Hide.
 */
#include "game/menu/link_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/platform/url_opener.h"

namespace StudioWorbel::WorbelColors {

std::string LinkNotice::Shown(const std::string& link) {
    constexpr std::string_view kMail = "mailto:";
    if (link.rfind(kMail, 0) != 0) return link;
    // "mailto:a?subject=b" has its '?' at 8; less the prefix's 7, one character is kept: "a".
    return link.substr(kMail.size(), link.find('?') == std::string::npos ? std::string::npos
                                                                         : link.find('?') - kMail.size());
}

void LinkNotice::Update() {
    const std::vector<std::string> failed = Engine::UrlOpener::TakeFailures();
    if (failed.empty()) return;
    // Several failures in one update show only the last.
    if (Engine::Text* text = address.Get()) text->text = Shown(failed.back());
    if (Engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void LinkNotice::Hide() {
    if (Engine::GameObject* p = panel.Get()) p->SetActive(false);
}

ENGINE_REGISTER(LinkNotice) {
    type.Method("Hide", &LinkNotice::Hide);
}

}  // namespace StudioWorbel::WorbelColors
