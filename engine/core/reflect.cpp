/*
 * Turns JSON text into documents and field values, and reports what is wrong as a LoadError that
 * names the file, object and field. ReadDataText fetches a file's text and ParseDataText turns
 * text into a document; the codecs and number readers then take values out of it. They share a
 * LoadContext, whose field path is pushed and popped around nested values so that Fail can say
 * where reading stood. Work that must wait until reading is done goes through Defer, which saves
 * that path, and RunFixups restores it before running each piece.
 */
#include "engine/core/reflect.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/data_file.h"

namespace Engine {

// Builds the full line for what(), leaving out empty parts, for example: level.json: object
// "Root/Lamp", field "color[2]": expected a number, got a string.
static std::string Describe(const std::string& file, const std::string& objectPath, const std::string& field,
                            const std::string& message) {
    std::string text = file.empty() ? std::string("<memory>") : file;
    if (!objectPath.empty()) text += ": object \"" + objectPath + "\"";
    if (!field.empty()) text += ", field \"" + field + "\"";
    return text + ": " + message;
}

// The base class is initialised before the members, so Describe reads the strings before they are
// moved from. what() gives the whole line, while message keeps the bare reason for callers that
// add their own place.
LoadError::LoadError(std::string f, std::string o, std::string fi, const std::string& m, LoadErrorKind k)
    : std::runtime_error(Describe(f, o, fi, m)),
      file(std::move(f)),
      objectPath(std::move(o)),
      field(std::move(fi)),
      message(m),
      kind(k) {}

namespace {

// Deepest nesting of arrays and objects in the text, or past `limit` as soon as it is exceeded. Brackets
// inside strings do not count.
bool NestingWithin(std::string_view text, int limit, size_t& where) {
    // Counts opening and closing brackets without matching their kinds, since malformed text is
    // left to the parser. On failure `where` is the offset of the bracket that went too deep: with
    // limit 2, "[[[" fails at offset 2. On success it is not written.
    int depth = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            for (++p; p < end && *p != '"'; ++p)
                if (*p == '\\') ++p;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                where = static_cast<size_t>(p - text.data());
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
        ++p;
    }
    return true;
}

// "line 3, column 7" of a byte offset.
std::string Position(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string LibraryMessage(const char* what) {
    // Other exceptions of the library carry the same kind of prefix with their own name and
    // number, so they are trimmed as well. Text without it comes back unchanged.
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0)
        if (auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    return text;
}

// A number too large for a double ("1e400") stops the library's parser with no word of which field it is
// in. Such numbers are quoted as strings that start with `marker` and the text parsed again; those strings
// then become binary values holding the number's text, which the number readers report with their field.
bool Overflows(std::string_view token) {
    // strtod needs a terminated string, which a view into the text is not.
    std::string copy(token);
    // The library reads numbers with strtod in the current locale; so does this check.
    if (const char point = *std::localeconv()->decimal_point; point != '.')
        std::replace(copy.begin(), copy.end(), '.', point);
    // Too large a value comes back as infinity. One too small, such as 1e-400, comes back finite
    // and so does not count.
    return !std::isfinite(std::strtod(copy.c_str(), nullptr));
}

// Copies the text, changing just the numbers that overflow: with marker M, {"a": 1e400} becomes
// {"a": "M1e400"}. Strings are copied whole, so digits inside them are not taken for numbers.
// `any` tells the caller whether something was quoted.
std::string QuoteOverflowingNumbers(std::string_view text, std::string_view escapedMarker, bool& any) {
    std::string out;
    out.reserve(text.size());
    any = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            // Steps past the closing quote; the minimum keeps the index inside the text when the
            // string is not closed.
            i = std::min(i + 1, text.size());
            out.append(text.substr(start, i - start));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the longest run of characters that a number can contain, without checking its
            // form. The test for a zero byte is needed because strchr also finds the terminator of
            // its list.
            const size_t start = i;
            while (i < text.size() && std::strchr("0123456789+-.eE", text[i]) && text[i] != '\0') ++i;
            const std::string_view token = text.substr(start, i - start);
            if (Overflows(token)) {
                any = true;
                out += '"';
                out.append(escapedMarker);
                out.append(token);
                out += '"';
            } else {
                out.append(token);
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Walks the values of lists and objects recursively. The depth is bounded because ParseDataText
// has already checked the nesting, and quoting adds no brackets.
void MarkedStringsToNumbers(Json& j, const std::string& marker) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        // Drops the marker and keeps the number's text as bytes. `text` refers into j itself, so
        // the vector has to be complete before j is assigned, as it is here.
        if (text.rfind(marker, 0) == 0)
            j = Json::binary(
                std::vector<uint8_t>(text.begin() + static_cast<std::ptrdiff_t>(marker.size()), text.end()));
    } else if (j.is_structured()) {
        for (Json& item : j) MarkedStringsToNumbers(item, marker);
    }
}

// The document with its overflowing numbers as binary values (see above), or nullopt if that fails too.
std::optional<Json> ParseWithOverflowingNumbers(std::string_view text) {
    std::string escaped = "\\u0001number", marker = "\x01number";
    for (int n = 0; text.find(escaped + ":") != std::string_view::npos; ++n) {
        escaped = "\\u0001number" + std::to_string(n);
        marker = "\x01number" + std::to_string(n);
    }
    escaped += ":";
    marker += ":";
    bool any = false;
    const std::string quoted = QuoteOverflowingNumbers(text, escaped, any);
    // Nothing was quoted, so a second parse would stop at the same place; the caller reports the
    // library's own message.
    if (!any) return std::nullopt;
    Json j = Json::parse(quoted, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    MarkedStringsToNumbers(j, marker);
    return j;
}

// Levenshtein distance ignoring letter case, kept in a single row instead of a full table. Swapped
// letters cost two: "Heigth" to "height" is 2.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the value of the previous row here. It is saved before being
            // overwritten because the next column needs it as its diagonal.
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// A missing file is an empty result, so the caller decides whether that matters; other faults
// throw. `fullPath` is what gets opened, and `file` is the name shown in messages.
std::optional<std::string> ReadDataText(const std::string& fullPath, const std::string& file) {
    DataFileRead read = ReadDataFile(fullPath, DataFileLimit::kJson);
    if (read) return std::move(read.bytes);
    if (read.fault == DataFileFault::Missing) return std::nullopt;
    throw LoadError(file, "", "", "the file " + read.error,
                    read.fault == DataFileFault::TooLarge ? LoadErrorKind::TooLarge : LoadErrorKind::Invalid);
}

// The nesting is checked on the raw text before a document is built, which also bounds later
// recursive walks over the result.
Json ParseDataText(std::string_view text, const std::string& file) {
    size_t where = 0;
    if (!NestingWithin(text, LoadLimits::kJsonDepth, where))
        throw LoadError(file, "", "",
                        "values nest more than " + std::to_string(LoadLimits::kJsonDepth) +
                            " levels deep at " + Position(text, where),
                        LoadErrorKind::TooDeep);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw LoadError(file, "", "", "not valid JSON: " + LibraryMessage(e.what()), LoadErrorKind::Syntax);
    } catch (const Json::out_of_range& e) {
        // 1e400: read on, so that the field holding it is named when it is read.
        if (std::optional<Json> j = ParseWithOverflowingNumbers(text)) return std::move(*j);
        // Reached when the second attempt fails too, for example when a syntax error follows the
        // oversized number. The first error is then the one reported.
        throw LoadError(file, "", "", LibraryMessage(e.what()), LoadErrorKind::OutOfRange);
    } catch (const Json::exception& e) {
        // This is the base class of the two exceptions above, so it has to come last.
        throw LoadError(file, "", "", "not valid JSON: " + LibraryMessage(e.what()), LoadErrorKind::Syntax);
    }
}

// The phrases are written to follow "got" in a message, as in "expected a number, got a list".
const char* JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a number with a fraction";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        // JSON text has no binary values; ParseDataText makes them from numbers that overflow a
        // double.
        case Json::value_t::binary:
            return "a number too large for any field";
        default:
            return "something else";
    }
}

// A step with a name is a member and one without is a list index, so the steps buttons, 1, link
// give "buttons[1].link".
std::string LoadContext::FieldText() const {
    std::string text;
    for (const FieldStep& step : fieldPath_) {
        if (step.name) {
            if (!text.empty()) text += '.';
            text += step.name;
        } else {
            text += "[" + std::to_string(step.index) + "]";
        }
    }
    return text;
}

// While an object is set, its path is built from its current parents, collected from the object
// upward and then joined in reverse: "Root/Arm/Hand". Without one, the stored objectPath text is
// used.
std::string LoadContext::ObjectPathText() const {
    if (!object) return objectPath;
    std::vector<const std::string*> names;
    for (const GameObject* go = object; go; go = go->parentObject()) names.push_back(&go->name());
    std::string text;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!text.empty()) text += '/';
        text += **it;
    }
    return text;
}

// Always throws, so code after a call to it or to Expected does not run. Readers rely on this and
// skip any cleanup of the field path.
void LoadContext::Fail(LoadErrorKind kind, const std::string& message) const {
    throw LoadError(file, ObjectPathText(), FieldText(), message, kind);
}

void LoadContext::Expected(const char* what, const Json& j) const {
    Fail(LoadErrorKind::WrongType, std::string("expected ") + what + ", got " + JsonKindName(j));
}

// Saves the object and field path along with the work, because both will have moved on by the time
// it runs. The paths of all fixups lie end to end in fixupSteps_.
void LoadContext::Defer(FixupFn run, void* target, std::string_view id) {
    fixups_.push_back({run, target, id, object, static_cast<uint32_t>(fixupSteps_.size()),
                       static_cast<uint32_t>(fieldPath_.size())});
    // Has to follow the push above, which records the old size as the first step: with 5 steps
    // stored and a path of 2, the fixup gets start 5 and count 2.
    fixupSteps_.insert(fixupSteps_.end(), fieldPath_.begin(), fieldPath_.end());
}

void LoadContext::RunFixups() {
    // A fixup may defer more (a check of what a reference names); those run in the same pass.
    std::vector<FieldStep> saved = std::move(fieldPath_);
    const GameObject* savedObject = object;
    // The size is read again on each turn, so fixups added during the loop are reached as well.
    for (size_t i = 0; i < fixups_.size(); ++i) {
        // A copy, not a reference: running it may call Defer, which can reallocate the vector.
        const Fixup f = fixups_[i];
        object = f.object;
        fieldPath_.assign(fixupSteps_.begin() + f.firstStep, fixupSteps_.begin() + f.firstStep + f.stepCount);
        f.run(f.target, f.id, *this);
    }
    // Cleared after the loop, since later fixups still point into the shared steps.
    fixups_.clear();
    fixupSteps_.clear();
    fieldPath_ = std::move(saved);
    object = savedObject;
}

// Reports the first key of j that is neither a field nor one of entryKeys, with a suggestion if a
// field name is close. `matched` is the number of keys the fields have already accounted for.
void CheckUnknownKeys(const Json& j, size_t matched, const std::vector<std::string>& fieldNames,
                      const std::string& owner, std::initializer_list<const char*> entryKeys,
                      LoadContext& ctx) {
    size_t own = 0;
    for (const char* key : entryKeys) own += j.contains(key) ? 1 : 0;
    // Quick way out for the usual case. Keys of an object are unique, so 3 matched fields and 2
    // entry keys account for an object of 5 without comparing names.
    if (matched + own >= j.size()) return;
    for (const auto& item : j.items()) {
        // A plain reference, not a structured binding: lambdas may not capture those on every compiler.
        const std::string& key = item.key();
        if (std::find(fieldNames.begin(), fieldNames.end(), key) != fieldNames.end()) continue;
        if (std::any_of(entryKeys.begin(), entryKeys.end(), [&](const char* k) { return key == k; }))
            continue;
        std::string best;
        // The comparison below is strict, so the largest accepted distance is one less than this:
        // 2 for short keys, a third of the length for longer ones. A key of 12 letters may differ
        // by 4. On a tie the field listed first wins.
        size_t bestDistance = std::max<size_t>(2, key.size() / 3) + 1;
        for (const std::string& name : fieldNames)
            if (size_t d = EditDistance(key, name); d < bestDistance) {
                bestDistance = d;
                best = name;
            }
        std::string message = "no such field of " + owner;
        if (!best.empty()) message += "; did you mean " + best + "?";
        // Makes the unknown key the last step of the path, so the error names it as the field. No
        // pop is needed, as Fail throws.
        ctx.PushField(key.c_str());
        ctx.Fail(LoadErrorKind::UnknownKey, message);
    }
}

static std::string EnumNameList(const char* const* names, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(i ? ", " : "") + names[i];
    return text;
}

// A count of zero means the enum has no names to offer, so a string is the wrong type rather than
// an unknown name.
void Detail::FailEnumName(const std::string& text, const char* const* names, size_t count, LoadContext& ctx) {
    if (count == 0)
        ctx.Fail(LoadErrorKind::WrongType, "this enum is written as a number, got \"" + text + "\"");
    ctx.Fail(LoadErrorKind::UnknownName,
             "unknown name \"" + text + "\"; one of " + EnumNameList(names, count));
}

// An oversized number is shown as it was written, such as 1e400; other values are printed by the
// library.
std::string Detail::NumberText(const Json& j) {
    if (j.is_binary()) return std::string(j.get_binary().begin(), j.get_binary().end());
    return j.dump();
}

// Accepts whole numbers in each form the parser produces. For the range 0 to 255, 3 and 3.0 give
// 3, while 3.5 and 300 fail. A value above the signed range comes back as the same 64 bits, so
// 18446744073709551615 returns as -1 and a caller with an unsigned field must cast it back.
long long Detail::ReadWholeNumber(const Json& j, long long min, unsigned long long max, LoadContext& ctx) {
    const auto outOfRange = [&] {
        ctx.Fail(LoadErrorKind::OutOfRange, "expected a whole number from " + std::to_string(min) + " to " +
                                                std::to_string(max) + ", got " + NumberText(j));
    };
    if (j.is_binary()) outOfRange();
    // Tested before is_number_integer, which is also true for unsigned values.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > max) outOfRange();
        return static_cast<long long>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        // The test for a positive value guards the cast: a negative number turned unsigned would
        // look larger than max.
        if (i < min || (i > 0 && static_cast<unsigned long long>(i) > max)) outOfRange();
        return i;
    }
    if (j.is_number_float()) {
        // Whole values written with a fraction ("3.0") are fine; anything else would be truncated.
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d))
            ctx.Fail(LoadErrorKind::OutOfRange, "expected a whole number, got " + j.dump());
        // Compares against max + 1 with >= because the largest 64-bit limits are not exact as
        // doubles. For max 18446744073709551615 the bound rounds to 2^64, which is itself refused,
        // so the casts below stay in range. For max 255 the bound is 256.
        if (d < static_cast<double>(min) || d >= static_cast<double>(max) + 1.0) outOfRange();
        if (d < 0) return static_cast<long long>(d);
        // Goes through unsigned so that values above the signed maximum convert properly.
        return static_cast<long long>(static_cast<unsigned long long>(d));
    }
    ctx.Expected("a whole number", j);
}

// `limit` bounds the absolute value, so a caller can keep a later narrowing in range.
double Detail::ReadFiniteNumber(const Json& j, double limit, LoadContext& ctx) {
    // Has to come before the number test: a binary value is not a number to the library and would
    // be reported as a wrong type.
    if (j.is_binary()) ctx.Fail(LoadErrorKind::OutOfRange, "expected a finite number, got " + NumberText(j));
    if (!j.is_number()) ctx.Expected("a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit)
        ctx.Fail(LoadErrorKind::OutOfRange, "expected a finite number, got " + j.dump());
    return d;
}

Object* Detail::CoerceToScene(Object* found, const std::function<bool(Object*)>& isWanted) {
    if (auto* go = dynamic_cast<GameObject*>(found)) {
        for (const auto& c : go->components())
            if (isWanted(c.get())) return c.get();
        return nullptr;
    }
    if (auto* c = dynamic_cast<Component*>(found)) {
        GameObject* go = c->gameObject();
        if (go && isWanted(go)) return go;
        if (go) return CoerceToScene(go, isWanted);
    }
    return nullptr;
}

// Needs exactly `count` numbers. `out` is filled as it goes, so a failure can leave it partly
// written; the codecs below pass local arrays and assign their target at the end.
void ReadVector(float* out, int count, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        ctx.Fail("expected a list of " + std::to_string(count) + " numbers, got " +
                 (j.is_array() ? "a list of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
    for (int i = 0; i < count; ++i) {
        ctx.PushIndex(static_cast<size_t>(i));
        // The limit is the float maximum: 1e39 fits a double but would overflow in this cast.
        out[i] = static_cast<float>(
            Detail::ReadFiniteNumber(j[static_cast<size_t>(i)], std::numeric_limits<float>::max(), ctx));
        ctx.PopField();
    }
}

// The length of the list picks the form: four numbers are a quaternion, three are Euler angles.
void FieldCodec<Quat>::Read(Quat& v, const Json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadVector(q, 4, j, ctx);
        // Summed in doubles, since the square of a large float such as 1e30 does not fit a float.
        const double length =
            std::sqrt(double(q[0]) * q[0] + double(q[1]) * q[1] + double(q[2]) * q[2] + double(q[3]) * q[3]);
        if (!(length > 1e-6))
            ctx.Fail(LoadErrorKind::OutOfRange, "a rotation [x, y, z, w] must not be all zeros");
        v = Quat(q[0], q[1], q[2], q[3]).Normalized();
        return;
    }
    if (!j.is_array() || j.size() != 3)
        ctx.Fail(std::string("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got ") +
                 (j.is_array() ? "a list of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
    float e[3];
    ReadVector(e, 3, j, ctx);
    v = Quat::Euler(e[0], e[1], e[2]);
}

// Writes the three-number form, so a rotation that was read as a quaternion is saved as Euler
// angles.
void FieldCodec<Quat>::Write(const Quat& v, Json& j) {
    Vec3 e = v.EulerAngles();
    j = Json::array({e.x, e.y, e.z});
}

void FieldCodec<Rgba>::Read(Rgba& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto parsed = Rgba::FromHex(j.get_ref<const std::string&>());
        if (!parsed)
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + j.get<std::string>() + "\"");
        v = *parsed;
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail(std::string("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", got ") +
                 (j.is_array() ? "a list of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
    // The last default is the alpha: a list of three leaves it at 1.
    float c[4] = {0, 0, 0, 1};
    ReadVector(c, static_cast<int>(j.size()), j, ctx);
    for (size_t i = 0; i < j.size(); ++i)
        if (c[i] < 0.0f || c[i] > 1.0f) {
            // ReadVector has already popped its indexes, so the offending one is pushed again: [1,
            // 0.5, 2] fails at "[2]".
            ctx.PushIndex(i);
            ctx.Fail(LoadErrorKind::OutOfRange, "a colour component is from 0 to 1, got " + j[i].dump());
        }
    v = Rgba{c[0], c[1], c[2], c[3]};
}

// Takes either a bare list of keys or an object with a "keys" member, the form that Write
// produces.
void FieldCodec<AnimationCurve>::Read(AnimationCurve& v, const Json& j, LoadContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) ctx.Fail("a curve needs \"keys\"");
        keys = &*it;
    }
    if (!keys->is_array()) ctx.Expected("a list of keys [time, value, inTangent, outTangent]", *keys);
    std::vector<Keyframe> out;
    out.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        ctx.PushIndex(i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            ctx.Fail("a key is [time, value] or [time, value, in, out]");
        // A key of two numbers keeps zero for both tangents.
        float f[4] = {0, 0, 0, 0};
        ReadVector(f, static_cast<int>(k.size()), k, ctx);
        // The curve would sort them, or drop a key at a time it already has: the designer meant otherwise.
        if (!out.empty() && !(f[0] > out.back().time))
            ctx.Fail("keys go in time order, each later than the one before; this one at " + k[0].dump() +
                     " follows one at " + Json(out.back().time).dump());
        // Popped after the order check, so that its message still names the key.
        ctx.PopField();
        out.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    v = AnimationCurve(out);
}

// Writes four numbers for each key, so one read as [time, value] gains explicit tangents when
// saved.
void FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, Json& j) {
    j = Json::object();
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys())
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    j["keys"] = std::move(keys);
}

}  // namespace Engine
