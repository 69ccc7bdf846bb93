/*
 * Turns the list of silent programs into JSON text. message() wraps the array from json() in a
 * tagged object, so both forms describe a program identically, and an empty list gives an empty
 * array.
 */
#include "HungReport.h"

#include "console/JsonWriter.h"

namespace unitconsole {

std::string HungReport::json(const std::vector<HungProgram>& programs)
{
    JsonWriter w;
    w.beginArray();
    for (const HungProgram& p : programs) {
        w.beginObject()
            .key("pid").value(std::uint64_t{p.processId})
            .key("hostPid").value(p.hostPid)
            .key("exe").value(p.exe)
            .key("window").value(p.window)
            .key("silentMs").value(p.silentMs)
            .key("blockedSenders").beginArray();
        for (const std::string& sender : p.blockedSenders)
            w.value(sender);
        w.endArray().endObject();
    }
    w.endArray();
    return w.str();
}

std::string HungReport::message(const std::vector<HungProgram>& programs)
{
    JsonWriter w;
    // raw() inserts the array as it is; value() would quote it into a string.
    w.beginObject().key("t").value("hung").key("programs").raw(json(programs)).endObject();
    return w.str();
}

}  // namespace unitconsole
