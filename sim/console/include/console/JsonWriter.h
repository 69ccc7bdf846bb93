// Builds one JSON text (RFC 8259) piece by piece. Strings are taken as UTF-8; a byte sequence
// that is not valid UTF-8 becomes U+FFFD, so a damaged window title or log line can never make
// the browser's JSON.parse fail. Used by the console and by backends for stateJson().
//
//   JsonWriter w;
//   w.beginObject().key("ok").value(true).key("lines").beginArray().value("a").endArray().endObject();
//   w.str()  // {"ok":true,"lines":["a"]}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace unitconsole {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the current object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(std::uint64_t number);
    JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JsonWriter& value(unsigned number) { return value(static_cast<std::uint64_t>(number)); }
    // Not-a-number and infinities have no JSON form: they are written as null.
    JsonWriter& value(double number);
    JsonWriter& null();
    // A JSON text made elsewhere (e.g. a backend's stateJson()), inserted as it is.
    JsonWriter& raw(std::string_view json);

    const std::string& str() const { return m_out; }

    // `text` as a quoted JSON string.
    static std::string quote(std::string_view text);
    static void appendQuoted(std::string& out, std::string_view text);

private:
    void beforeValue();

    std::string m_out;
    // One entry per open object or array: true until its first element is written.
    std::vector<bool> m_firstInLevel;
    bool m_afterKey = false;
};

}  // namespace unitconsole
