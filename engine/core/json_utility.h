// JsonUtility: JSON text into plain records, and back.
//
// A record is any struct with a `Fields` template (see type_info.h); the same codecs as data files read
// it, so nested records, lists, strings, numbers and math types all work:
//
//     struct Button { std::string image, link;
//         template <class V> void Fields(V& v) { v("image", image); v("link", link); } };
//     struct Manifest { std::string stamp; std::vector<Button> buttons;
//         template <class V> void Fields(V& v) { v("stamp", stamp); v("buttons", buttons); } };
//     std::string error;
//     std::optional<Manifest> m = JsonUtility::FromJson<Manifest>(text, &error);
//
// Members the record does not list are ignored; members the text lacks keep the record's defaults; a null
// text or list member reads as empty. Invalid JSON, a top level that is not an object, or a member of the
// wrong type fail with a message naming the member; nothing is thrown. A leading UTF-8 byte-order mark is
// accepted. Records hold plain data: an object reference ("#id", "@path") in the text is a failure.
//
// The codecs that do the work are in engine/core/reflect.h: the source file that reads or writes a record
// includes it too, so this header stays free of the JSON library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <functional>

#include "engine/core/field_traits.h"

namespace Engine {

class JsonUtility {
public:
    // Fills `record` member by member; on failure returns false, sets `error`, and leaves `record` untouched.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
        T copy = record;
        std::string message;
        if (!Parse(text, message,
                   [&](const Json& j, LoadContext& ctx) { FieldCodec<T>::Read(copy, j, ctx); })) {
            if (error) *error = message;
            return false;
        }
        record = std::move(copy);
        return true;
    }

    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        T record{};
        if (!FromJsonOverwrite(text, record, error)) return std::nullopt;
        return record;
    }

    template <class T>
    static std::string ToJson(const T& record, bool pretty = false) {
        return Dump([&record](Json& j) { FieldCodec<T>::Write(record, j); }, pretty);
    }

private:
    static bool Parse(std::string_view text, std::string& error,
                      const std::function<void(const Json&, LoadContext&)>& read);
    static std::string Dump(const std::function<void(Json&)>& write, bool pretty);
};

}  // namespace Engine
