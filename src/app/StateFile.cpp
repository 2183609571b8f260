#include "app/StateFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/StateFields.h"
#include "game/Game.h"
#include "kit/ThreadLocal.h"

namespace orvanta {

namespace {

// Writes one JSON line straight into a text, in the bytes nlohmann::json's dump() gives (no
// spaces, numbers as it prints them, invalid UTF-8 replaced), without building a document
// first: that cost more than the rest of a headless frame.
class JsonLine {
public:
    // Only a reference is kept, so the text must outlive this object. Make a new one for each
    // line, because the comma flags must start fresh.
    explicit JsonLine(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The key of the next value in the object being written.
    void Key(std::string_view key) {
        // The key is copied without escaping, so it must hold no quotes, backslashes or control
        // characters; the callers here pass plain literals.
        Separate();
        out_ += '"';
        out_ += key;
        out_ += "\":";
        afterKey_ = true;
    }

    template <std::integral T>
    requires(!std::same_as<T, bool>)  // flags go out as 0 or 1, never as true or false
        void Value(T v) {
        Separate();
        char digits[24];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    }
    void Value(double v) {
        Separate();
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char digits[64];
        out_.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits, v));
    }
    void Value(std::string_view text) {
        Separate();
        // Plain printable ASCII is written as it stands; anything else the library escapes.
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
                out_ +=
                    nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
            }
        }
        out_ += '"';
        out_ += text;
        out_ += '"';
    }
    void Value(const std::string& text) { Value(std::string_view(text)); }
    void Value(Direction d) { Value(DirectionName(d)); }
    void Value(bool b) { Value(b ? 1 : 0); }
    void Value(const std::vector<std::string>& texts) {
        BeginArray();
        for (const auto& t : texts) Value(t);
        EndArray();
    }

    template <typename T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

private:
    // The bracket is itself an item of what surrounds it, so Separate runs first. Only then is
    // first_ set, for the first item inside.
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        first_ = true;
    }
    // What was just closed counts as an item of the surrounding object or array, so first_ becomes
    // false. That is why one flag will do without a stack: in [[1],[2]] the first inner ] leaves
    // it false, and the next [ gets its comma.
    void Close(char bracket) {
        out_ += bracket;
        first_ = false;
    }
    // A comma before every item but the first of its object or array; none after a key.
    void Separate() {
        // For {"a":1,"b":2}: the key a finds first_ set and gets no comma, 1 uses up afterKey_,
        // and the key b finds both flags false and gets one.
        if (afterKey_)
            afterKey_ = false;
        else if (!first_)
            out_ += ',';
        first_ = false;
    }

    std::string& out_;
    bool first_ = true, afterKey_ = false;
};

void WriteDraws(JsonLine& j, const std::vector<NDX_DrawRecord>* log) {
    j.BeginArray();
    // A null log means no draws were recorded and gives an empty array, not an error.
    if (log)
        for (const auto& d : *log) {
            j.BeginArray();
            j.Value(d.Picture);
            // The sides go straight into the draw's own array, not into nested ones: a draw has
            // nine entries, the picture, four for the source and four for the target.
            for (const NDX_Rect& r : {d.Source, d.Target}) {
                j.Value(r.Left);
                j.Value(r.Top);
                j.Value(r.Right);
                j.Value(r.Bottom);
            }
            j.EndArray();
        }
    j.EndArray();
}

// Writes each field of the lists in app/StateFields.h under its key.
class FieldWriter {
public:
    FieldWriter(JsonLine& j, bool withDraws) : j_(j), withDraws_(withDraws) {}

    template <typename T>
    void operator()(std::string_view key, const T& value) {
        j_.Key(key);
        Write(value);
    }
    void operator()(std::string_view key, std::vector<NDX_DrawRecord>* log) {
        if (!withDraws_) return;
        j_.Key(key);
        WriteDraws(j_, log);
    }

private:
    template <typename T>
    void Write(const T& value) {
        if constexpr (requires { ForEachField(value, *this); }) {
            j_.BeginObject();
            ForEachField(value, *this);
            j_.EndObject();
        } else {
            j_.Value(value);
        }
    }
    template <typename T, std::size_t N>
    void Write(const std::array<T, N>& items) {
        j_.BeginArray();
        for (const auto& item : items) Write(item);
        j_.EndArray();
    }
    template <std::size_t N>
    void Write(const std::array<char, N>& text) {
        j_.Value(std::string_view(text.data(), N));
    }
    template <typename T>
    void Write(const ObjectList<T>& list) {
        j_.BeginArray();
        for (std::size_t i = 0; i < list.Count(); ++i) Write(list[i]);
        j_.EndArray();
    }
    void Write(const NDX_Rect& r) { Write(std::array{r.Left, r.Top, r.Right, r.Bottom}); }

    JsonLine& j_;
    bool withDraws_;
};

}  // namespace

void WriteStateLine(std::ostream& out, Game& g, int frame, bool withDraws) {
    // Kept from line to line, so a line allocates nothing once the longest has been written.
    static ORVANTA_THREAD_LOCAL std::string text;
    text.clear();
    JsonLine j(text);
    j.BeginObject();
    j.Field("frame", frame);
    ForEachField(std::as_const(g), FieldWriter(j, withDraws));
    j.EndObject();
    text += '\n';
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Call this after WriteStateLine, not before it, or the frame's sounds, music commands and draws
// are lost from the line.
void ClearFrameLogs(Game& g) {
    g.SoundDevice.PlayLog.clear();
    g.Music.CommandLog.clear();
    // The draw log is optional and may be null, unlike the other two, so it is checked first.
    if (g.BackBuffer().DrawLog) g.BackBuffer().DrawLog->clear();
}

}  // namespace orvanta
