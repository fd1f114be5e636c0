// FileOffer: hands a file the game made over to the user, out of the game's own data folder (the
// parents' corner saves the album's photos this way).
//
//     const FileOffer::Result r = FileOffer::Offer("Worbel Colors", "Worbel Colors 2026-07-19 10-04-31.png",
//                                                  bytes, "image/png");
//     if (!r.ok) Log::Warning("not saved: " + r.error);
//
// Desktop (file_offer.cpp): the file is written into Folder(app), the user's pictures folder + "/" + app,
// made when missing. The pictures folder is $XDG_PICTURES_DIR when it is an absolute path, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when that is unset; "$HOME/..."
// or an absolute path), else $HOME/Pictures. A file already there is never replaced: one with the same
// bytes is this file, offered before (`alreadyThere`; offering again makes no copies); one with other
// bytes moves the name on to "<stem> (2)<ext>", "<stem> (3)<ext>" and so on. The bytes go to a temporary
// that is then hard-linked under the name, which fails rather than replace a file that appeared
// meanwhile; where the file system has no hard links the name is created exclusively instead.
// `where` is the written (or found) file's full path.
//
// Browser (file_offer_web.cpp): the bytes become a Blob that the page offers as a download, through an
// anchor whose download attribute is `name`; the browser chooses the folder and renames a clash itself.
// Folder() is empty there and `where` is the name.
//
// Names: `app` and `name` must pass IsSafeName, or nothing is written. Callers make the names themselves:
// a name read from data (a folder's listing, a save, a server's answer) never comes here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

class FileOffer {
public:
    static constexpr size_t kMaxNameBytes = 120;

    struct Result {
        bool ok = false;
        bool alreadyThere = false;  // the same bytes were there under that name (desktop)
        std::string where;          // the file's path (desktop) or the download's name (browser)
        std::string error;          // why nothing was offered
    };

    // 1 to kMaxNameBytes of ASCII letters, digits, spaces and . _ - ( ), neither starting nor ending with a
    // space or a dot, and no ".." anywhere: a plain name in any file system, never a path.
    static bool IsSafeName(std::string_view name);

    // Where the desktop writes for `app` (see above); empty in the browser, or when no home is known.
    static std::filesystem::path Folder(std::string_view app);

    static Result Offer(std::string_view app, std::string_view name, std::span<const std::uint8_t> bytes,
                        std::string_view mimeType);
};

}  // namespace Engine
