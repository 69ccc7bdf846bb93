// Records of the set-up section of a scenario: the commands that prepare the unit's files,
// registry and hardware before it boots. Each record carries the line it was written on.
#pragma once

#include "scenario/CardSlot.h"
#include "scenario/LocalDateTime.h"

#include <cstdint>
#include <string>

namespace sim::cmd {

// model NAME: the registry's "ModelName" under \Platform\OS.
struct Model {
    int line = 0;
    std::string name{};

    bool operator==(const Model&) const = default;
};

// registry KEY NAME dword N | KEY NAME sz "TEXT" | KEY - - | KEY NAME delete | KEY delete
// (keys under HKEY_LOCAL_MACHINE unless the key names its hive).
struct Registry {
    enum class Action {
        SetDword,     // NAME = dword `dword`
        SetString,    // NAME = string `text`
        CreateKey,    // the key alone (`- -`)
        DeleteValue,  // remove NAME from the key
        DeleteKey,    // remove the key with everything below it
    };
    int line = 0;
    std::string key{};
    std::string name{};  // empty for CreateKey and DeleteKey
    Action action = Action::CreateKey;
    std::uint32_t dword = 0;
    std::string text{};

    bool operator==(const Registry&) const = default;
};

// file PATH hex HEX | file PATH text "TEXT" | file PATH absent | file PATH fifo |
// file PATH folder | file PATH folder absent | file PATH readonly | file PATH link "TARGET"
struct File {
    enum class Content {
        Bytes,         // `hex` or `text`: the file holds exactly `bytes`
        Absent,        // the file is removed
        Fifo,          // a named pipe is put there (what a hostile or broken tree may hold)
        Folder,        // an empty folder is put there (an existing folder is kept as it is)
        FolderAbsent,  // the folder is removed with everything in it
        ReadOnly,      // the entry there loses its write permission
        Link,          // a symbolic link to `bytes` (a host path, as written) is put there
    };
    int line = 0;
    std::string path{};  // device path as written, e.g. \DataStorage\SConfig.cfg
    Content content = Content::Bytes;
    std::string bytes{};  // raw bytes (a `text` string is stored as its UTF-8 bytes); a link's target

    bool operator==(const File&) const = default;
};

// card sd|usb in|out, before boot: whether the card is inserted at power-on.
struct SetupCard {
    int line = 0;
    CardSlot slot = CardSlot::Sd;
    bool inserted = true;

    bool operator==(const SetupCard&) const = default;
};

// clock YYYY-MM-DD HH:MM[:SS]: the unit's local time at boot.
struct SetupClock {
    int line = 0;
    LocalDateTime time{};

    bool operator==(const SetupClock&) const = default;
};

// camera on DETAIL | camera off, before boot: the rear-camera state at power-on
// (GetRearCamStatus 1 when on, whatever the detail).
struct SetupCamera {
    int line = 0;
    bool on = false;
    std::int64_t detail = 0;

    bool operator==(const SetupCamera&) const = default;
};

// bootversion N: what the boot loader reports.
struct BootVersion {
    int line = 0;
    std::uint32_t version = 3;

    bool operator==(const BootVersion&) const = default;
};

}  // namespace sim::cmd
