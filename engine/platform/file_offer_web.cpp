// FileOffer in the browser: a download the page offers, as a Blob behind an anchor with a download name.
// Built instead of file_offer.cpp when WORBEL_WEB is on.
#include <emscripten.h>

#include "engine/platform/file_offer.h"

// The bytes are copied out of the wasm memory at once; the Blob's address is let go a minute later, long
// after the browser has started reading it (revoking it at once can cancel the download in some browsers).
// (JavaScript: clang-format would split its operators.)
// clang-format off
EM_JS(int, OfferDownload, (const char* name, const unsigned char* bytes, int size, const char* type), {
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: UTF8ToString(type) });
        var anchor = document.createElement("a");
        anchor.href = URL.createObjectURL(blob);
        anchor.download = UTF8ToString(name);
        anchor.rel = "noopener";
        anchor.style.display = "none";
        document.body.appendChild(anchor);
        anchor.click();
        anchor.remove();
        setTimeout(function() { URL.revokeObjectURL(anchor.href); }, 60000);
        return 1;
    } catch (e) {
        console.warn("worbel-colors: the download could not be offered: " + e);
        return 0;
    }
});
// clang-format on

namespace Engine {

std::filesystem::path FileOffer::Folder(std::string_view) {
    return {};
}

FileOffer::Result FileOffer::Offer(std::string_view app, std::string_view name,
                                   std::span<const std::uint8_t> bytes, std::string_view mimeType) {
    Result result;
    if (!IsSafeName(app) || !IsSafeName(name)) {
        result.error = "not a plain file name";
        return result;
    }
    const std::string fileName(name), type(mimeType);
    if (!OfferDownload(fileName.c_str(), bytes.data(), static_cast<int>(bytes.size()), type.c_str())) {
        result.error = "the browser refused the download";
        return result;
    }
    result.ok = true;
    result.where = fileName;
    return result;
}

}  // namespace Engine
