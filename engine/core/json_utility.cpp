/*
 * Runs the work behind the JsonUtility templates: the caller passes a function that reads or
 * writes a record, and Parse turns each kind of failure into false plus a message.
 */
#include "engine/core/json_utility.h"

#include "engine/core/reflect.h"

namespace Engine {

bool JsonUtility::Parse(std::string_view text, std::string& error,
                        const std::function<void(const Json&, LoadContext&)>& read) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions*/ false);
    if (j.is_discarded()) {
        error = "invalid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "the JSON text is not an object";
        return false;
    }
    LoadContext ctx;
    ctx.file = "JSON text";
    try {
        read(j, ctx);
        // Resolves what the reader deferred; a fixup may throw LoadError too, so this stays inside
        // the try.
        ctx.RunFixups();
    } catch (const LoadError& e) {
        // Gives texts such as "buttons[1].link: expected a string, got a list".
        error = e.field.empty() ? e.message : e.field + ": " + e.message;
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

std::string JsonUtility::Dump(const std::function<void(Json&)>& write, bool pretty) {
    Json j;
    write(j);
    return j.dump(pretty ? 4 : -1);
}

}  // namespace Engine
