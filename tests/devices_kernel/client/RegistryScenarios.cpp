/*
 * Uses the Reg* functions as a unit program would and logs each return code, so the tests can
 * compare rows instead of looking into the process. registryWrite and registryRead form a pair:
 * what the first stores under Platform\OS the second reads, possibly after a power cycle.
 * registryBuffers needs ModelName to be there already, while registryHandles and registryDepth
 * create their own keys.
 */
#include "ClientLog.h"

#include <ce/windows.h>

#include <cstring>

namespace deviceclient {
namespace {

const char* kKey = "\\Platform\\OS";

// Takes size bytes as they are, a string's terminating zero included. log() passes on a C string,
// which ends at that zero, so the row shows the plain text.
std::string text(const BYTE* data, DWORD size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace

// Writes one value of each type, as a program of the unit would.
int registryWrite(const Args&)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    log("create " + std::to_string(rc) + " disposition " + std::to_string(disposition));
    const char model[] = "WE900QL";
    // sizeof counts the terminating zero: seven characters and the zero are stored as 8 bytes.
    rc = RegSetValueEx(key, "ModelName", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model);
    log("set ModelName " + std::to_string(rc));
    const DWORD index = 7;
    rc = RegSetValueEx(key, "Index", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&index), sizeof index);
    log("set Index " + std::to_string(rc));
    // The zero in the middle would cut the value short if it were handled as a string.
    const BYTE blob[] = {0x01, 0x00, 0xFF};
    rc = RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob);
    log("set Blob " + std::to_string(rc));
    log("close " + std::to_string(RegCloseKey(key)));
    // Flushes through the root, as the key's own handle is closed by now.
    log("flush " + std::to_string(RegFlushKey(HKEY_LOCAL_MACHINE)));
    return 0;
}

// Reads them back through a differently written path ("platform\os", no leading backslash).
int registryRead(const Args&)
{
    HKEY key = nullptr;
    LONG rc = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "platform\\os", 0, KEY_READ, &key);
    log("open " + std::to_string(rc));
    if (rc != ERROR_SUCCESS)
        return 1;
    for (const char* name : {"ModelName", "Index", "Blob", "Missing"}) {
        // Fresh for each name, so nothing of the value before can show up in the next row.
        BYTE data[64] = {};
        // Goes in as the room in data and comes back as the size of the value, so it must be set
        // again before each query.
        DWORD size = sizeof data;
        DWORD type = 0;
        rc = RegQueryValueEx(key, name, nullptr, &type, data, &size);
        // The shift binds tighter than the |, so the two low bytes are joined: 07 00 gives 7. The
        // upper two bytes are not shown.
        std::string shown = type == REG_DWORD ? std::to_string(data[0] | data[1] << 8) : text(data, size);
        if (type == REG_BINARY)
            shown = hex(data[0]) + "," + hex(data[1]) + "," + hex(data[2]);
        log(std::string(name) + " rc " + std::to_string(rc) + " type " + std::to_string(type) + " size " +
            std::to_string(size) + (rc == ERROR_SUCCESS ? " data " + shown : ""));
    }
    RegCloseKey(key);
    return 0;
}

// RegQueryValueEx's buffer rules: "<buffer size> rc <rc> size <size> data <bytes as text>", each
// zero shown as '_', one byte past the buffer included ("#" where nothing was written).
int registryBuffers(const Args&)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1;
    // The sizes lie around the 8 bytes "WE900QL" needs with its zero: none, too few, one short,
    // exact and one spare.
    for (DWORD given : {0u, 1u, 4u, 7u, 8u, 9u}) {
        BYTE data[16];
        std::memset(data, '#', sizeof data);
        DWORD size = given;
        const LONG rc = RegQueryValueEx(key, "ModelName", nullptr, nullptr, data, &size);
        std::string shown;
        // Shows one byte more than the call was told of. That byte must still be '#', or the call
        // wrote past its buffer. The largest case shows 10 bytes, well within the 16 of data.
        for (DWORD i = 0; i < given + 1 && i < sizeof data; ++i)
            shown += data[i] == 0 ? '_' : static_cast<char>(data[i]);
        log("buffer " + std::to_string(given) + " rc " + std::to_string(rc) + " size " + std::to_string(size) +
            " data " + shown);
    }
    DWORD needed = 0;
    // With no buffer the call just reports the size, and this counts as success, unlike a buffer
    // that is too small.
    const LONG rc = RegQueryValueEx(key, "ModelName", nullptr, nullptr, nullptr, &needed);
    log("size query rc " + std::to_string(rc) + " size " + std::to_string(needed));
    RegCloseKey(key);
    return 0;
}

// Handles: a closed or invented key fails, deleting a key invalidates what was opened below it.
int registryHandles(const Args&)
{
    HKEY key = nullptr;
    // One call creates both Test and Deep, and key refers to the lower one.
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Test\\Deep", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    log("delete value missing " + std::to_string(RegDeleteValue(key, "nothing")));
    // Deletes the parent by its path while key is still open on the sub-key.
    log("delete key " + std::to_string(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test")));
    const DWORD one = 1;
    log("set on deleted " +
        std::to_string(RegSetValueEx(key, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4)));
    log("close " + std::to_string(RegCloseKey(key)));
    log("close again " + std::to_string(RegCloseKey(key)));
    HKEY invented = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234));
    log("invented " + std::to_string(RegSetValueEx(invented, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4)));
    log("open missing " + std::to_string(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "No\\Such", 0, 0, &key)));
    return 0;
}

// Depth: a key lies at most 512 levels below its root, however its path is split into calls.
int registryDepth(const Args&)
{
    // 500 times "\D" makes a path 500 levels below the root.
    std::string chain;
    for (int i = 0; i < 500; ++i)
        chain += "\\D";
    HKEY at500 = nullptr;
    log("500 levels " + std::to_string(RegCreateKeyEx(HKEY_LOCAL_MACHINE, chain.c_str(), 0, nullptr, 0, 0, nullptr,
                                                       &at500, nullptr)));
    HKEY at512 = nullptr;
    // The path is relative to at500, so its twelve names end at level 512.
    log("12 more " + std::to_string(RegCreateKeyEx(at500, "a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l", 0, nullptr,
                                                    0, 0, nullptr, &at512, nullptr)));
    HKEY deeper = nullptr;
    log("one more " + std::to_string(RegCreateKeyEx(at512, "m", 0, nullptr, 0, 0, nullptr, &deeper, nullptr)));
    // The first twelve names exist by now and m alone would be new, so the limit must count from
    // the root and not from the start of the call.
    log("13 more " + std::to_string(RegCreateKeyEx(at500, "a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m", 0,
                                                    nullptr, 0, 0, nullptr, &deeper, nullptr)));
    const DWORD one = 1;
    // A value adds no level, so the deepest key allowed can still hold one.
    log("value at 512 " +
        std::to_string(RegSetValueEx(at512, "Deepest", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4)));
    RegCloseKey(at512);
    RegCloseKey(at500);
    return 0;
}

}  // namespace deviceclient
