// Device paths of the files and folders Homedeck reads or writes.
#pragma once

namespace HomedeckPath {

inline constexpr char CONFIG_FILE[] = "\\DataStorage\\Homedeck.cfg";
inline constexpr char AUDIO_CONFIG_FILE[] = "\\DataStorage\\audio.conf";
inline constexpr char RAMDISK_FOLDER[] = "\\RAMDISK";
inline constexpr char AUDIO_PLAY_LIST[] = "\\RAMDISK\\Mp3PlayList.txt";
inline constexpr char MOVIE_PLAY_LIST[] = "\\RAMDISK\\MoviePlayList.txt";

inline constexpr char TRIP_NO_SELECT[] = "\\SDMMC DISK\\TRIP\\no_select.txt";
inline constexpr char TRIP_CONFIG[] = "\\SDMMC DISK\\TRIP\\trip.cfg";
inline constexpr char TRIP_FOLDER_PREFIX[] = "\\SDMMC DISK\\TRIP\\";
inline constexpr char TEMP_FOLDER_PREFIX[] = "\\TEMP\\";

inline constexpr char SCREEN_SAVER_FOLDER[] = "\\SDMMC DISK\\ScreenSaver";

// Folders Homedeck removes when the SD card goes while the navigation runs, deepest first;
// the last one is the card's mount folder itself.
inline constexpr const char* CARD_FOLDERS[] = {
    "\\SDMMC DISK\\ScreenSaver",
    "\\SDMMC DISK\\Selka\\User\\Selka3D",
    "\\SDMMC DISK\\Selka\\User",
    "\\SDMMC DISK\\Selka",
    "\\SDMMC DISK",
};

// Registry (HKEY_LOCAL_MACHINE) read by the model profile.
inline constexpr char PHONELINK_KEY[] = "\\SOFTWARE\\XLK";
inline constexpr char MODEL_KEY[] = "\\Platform\\OS";
inline constexpr char MODEL_VALUE[] = "ModelName";

}  // namespace HomedeckPath
