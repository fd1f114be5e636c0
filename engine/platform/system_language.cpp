/*
 * Turns locale strings into SystemLanguage values and converts those values to and from their
 * names. A locale is cut at its first separator, and the part before it is lowered and looked up
 * in a table of codes. Chinese alone needs a second step, which scans the remaining tags for a
 * script or region. Nothing here keeps state, and text that matches nothing ends as Unknown.
 */
#include "engine/platform/system_language.h"

#include <array>
#include <string>

namespace Engine {

namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// Codes are lower case because the lookup compares them with lowered text. Several codes may share
// a language, as "he" and "iw" do, but a code should appear once since the first match wins.
constexpr std::array kLanguageCodes = {
    LanguageCode{"af", SystemLanguage::Afrikaans},     LanguageCode{"ar", SystemLanguage::Arabic},
    LanguageCode{"eu", SystemLanguage::Basque},        LanguageCode{"be", SystemLanguage::Belarusian},
    LanguageCode{"bg", SystemLanguage::Bulgarian},     LanguageCode{"ca", SystemLanguage::Catalan},
    LanguageCode{"zh", SystemLanguage::Chinese},       LanguageCode{"cs", SystemLanguage::Czech},
    LanguageCode{"da", SystemLanguage::Danish},        LanguageCode{"nl", SystemLanguage::Dutch},
    LanguageCode{"en", SystemLanguage::English},       LanguageCode{"et", SystemLanguage::Estonian},
    LanguageCode{"fo", SystemLanguage::Faroese},       LanguageCode{"fi", SystemLanguage::Finnish},
    LanguageCode{"fr", SystemLanguage::French},        LanguageCode{"de", SystemLanguage::German},
    LanguageCode{"el", SystemLanguage::Greek},         LanguageCode{"he", SystemLanguage::Hebrew},
    LanguageCode{"iw", SystemLanguage::Hebrew},        LanguageCode{"hu", SystemLanguage::Hungarian},
    LanguageCode{"is", SystemLanguage::Icelandic},     LanguageCode{"id", SystemLanguage::Indonesian},
    LanguageCode{"it", SystemLanguage::Italian},       LanguageCode{"ja", SystemLanguage::Japanese},
    LanguageCode{"ko", SystemLanguage::Korean},        LanguageCode{"lv", SystemLanguage::Latvian},
    LanguageCode{"lt", SystemLanguage::Lithuanian},    LanguageCode{"nb", SystemLanguage::Norwegian},
    LanguageCode{"nn", SystemLanguage::Norwegian},     LanguageCode{"no", SystemLanguage::Norwegian},
    LanguageCode{"pl", SystemLanguage::Polish},        LanguageCode{"pt", SystemLanguage::Portuguese},
    LanguageCode{"ro", SystemLanguage::Romanian},      LanguageCode{"ru", SystemLanguage::Russian},
    LanguageCode{"sh", SystemLanguage::SerboCroatian}, LanguageCode{"sr", SystemLanguage::SerboCroatian},
    LanguageCode{"hr", SystemLanguage::SerboCroatian}, LanguageCode{"sk", SystemLanguage::Slovak},
    LanguageCode{"sl", SystemLanguage::Slovenian},     LanguageCode{"es", SystemLanguage::Spanish},
    LanguageCode{"sv", SystemLanguage::Swedish},       LanguageCode{"th", SystemLanguage::Thai},
    LanguageCode{"tr", SystemLanguage::Turkish},       LanguageCode{"uk", SystemLanguage::Ukrainian},
    LanguageCode{"vi", SystemLanguage::Vietnamese},    LanguageCode{"hi", SystemLanguage::Hindi},
};

// Changes only ASCII A to Z and leaves other bytes as they are, so the result does not depend on
// the process locale.
std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return out;
}

// Script or region of a Chinese locale: "zh_TW", "zh-Hant-HK", "zh_CN.UTF-8".
SystemLanguage ChineseVariant(std::string_view rest) {
    // The encoding and modifier are cut off first, so "CN.UTF-8" is scanned as "cn".
    std::string tags = Lower(rest.substr(0, rest.find_first_of(".@")));
    size_t start = 0;
    while (start < tags.size()) {
        size_t end = tags.find_first_of("_-", start);
        if (end == std::string::npos) end = tags.size();
        const std::string tag = tags.substr(start, end - start);
        // Tags are tested from left to right and the first known one decides: "hans-hk" gives
        // Simplified although "hk" alone gives Traditional.
        if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo")
            return SystemLanguage::ChineseTraditional;
        if (tag == "hans" || tag == "cn" || tag == "sg") return SystemLanguage::ChineseSimplified;
        // Steps over the separator. After the last tag this is size + 1, which ends the loop.
        start = end + 1;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge index, so the single bound check covers both ends.
    const auto index = static_cast<size_t>(language);
    return index < kSystemLanguageNames.size() ? kSystemLanguageNames[index] : "Unknown";
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
    const std::string wanted = Lower(name);
    // The position in the name array is the enum value, so the two must stay in the same order.
    for (size_t i = 0; i < kSystemLanguageNames.size(); ++i)
        if (Lower(kSystemLanguageNames[i]) == wanted) return static_cast<SystemLanguage>(i);
    return SystemLanguage::Unknown;
}

SystemLanguage LanguageOfLocale(std::string_view locale) {
    const size_t split = locale.find_first_of("_.@-");
    std::string_view code = locale.substr(0, split);
    // Tested before lowering, so these two match only in capitals; "C.UTF-8" arrives here as "C".
    if (code == "C" || code == "POSIX") return SystemLanguage::English;
    const std::string lower = Lower(code);
    // The whole code must match, so "fil" is not taken for "fi".
    for (const LanguageCode& entry : kLanguageCodes)
        if (entry.code == lower) {
            // Without a separator there is no rest to scan, and split + 1 would wrap to 0 and pass
            // the code itself.
            if (entry.language == SystemLanguage::Chinese && split != std::string_view::npos)
                return ChineseVariant(locale.substr(split + 1));
            return entry.language;
        }
    return SystemLanguage::Unknown;
}

}  // namespace Engine
