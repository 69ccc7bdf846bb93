/*
 * Loads an album from its file and writes it out as a play list for a player. Both public writers
 * fill a local CAlbum through LoadAlbum and hand it to WritePlayList, which encodes it, writes the
 * file and then announces it. The audio path first refreshes the configuration to learn the album
 * number.
 */
#include "core/CPlayListFiles.h"

#include "core/CAnsiConverter.h"
#include "core/CAudioConfig.h"
#include "core/CHomedeckMessages.h"
#include "core/CPlayListImage.h"
#include "core/HomedeckPaths.h"
#include "core/LauncherMessages.h"

#include <ce/windows.h>

namespace {
constexpr int kFirstMovieAlbum = 1;
}

CPlayListFiles::CPlayListFiles(CAudioConfig& audioConfig, CHomedeckMessages& messages, UINT codePage)
    : m_audioConfig(audioConfig), m_messages(messages), m_codePage(codePage)
{
}

int CPlayListFiles::ReadAudioConfig()
{
    FILE* file = _tfopen(HomedeckPath::AUDIO_CONFIG_FILE, "rb");
    if (file == nullptr)
        return 0;
    const int valid = m_audioConfig.ReadFrom(file);
    std::fclose(file);
    return valid;
}

int CPlayListFiles::LoadAlbum(CAlbum& album, int kind, int number)
{
    // Clearing first means a file that does not open leaves an empty album, which WritePlayList
    // reports as PLAYLIST_EMPTY_ALBUM; the writers can therefore ignore the return value.
    album.Clear();
    album.SetIdentity(kind, number);
    const std::string name = CAlbum::FileName(kind, number);
    if (name.empty())
        return 0;
    FILE* file = _tfopen(name.c_str(), "rb");
    if (file == nullptr)
        return 0;
    const int loaded = album.LoadFrom(file);
    std::fclose(file);
    return loaded;
}

PlayListResult CPlayListFiles::WriteAudioPlayList()
{
    ReadAudioConfig();
    CAlbum album;
    LoadAlbum(album, ALBUM_AUDIO, m_audioConfig.AlbumNumber());
    return WritePlayList(album, HomedeckPath::AUDIO_PLAY_LIST, LauncherMsg::VOICE_NOTICE_AUDIO_PLAY_LIST);
}

PlayListResult CPlayListFiles::WriteMoviePlayList()
{
    CAlbum album;
    LoadAlbum(album, ALBUM_MOVIE, kFirstMovieAlbum);
    return WritePlayList(album, HomedeckPath::MOVIE_PLAY_LIST, LauncherMsg::VOICE_NOTICE_MOVIE_PLAY_LIST);
}

PlayListResult CPlayListFiles::WritePlayList(const CAlbum& album, const char* path, LPARAM notice)
{
    if (album.Entries().empty())
        return PLAYLIST_EMPTY_ALBUM;
    CAnsiConverter converter(m_codePage);
    // Checked before the file is opened, because mode "wb" would already have emptied an existing
    // list.
    if (!converter.IsValid()) {
        NKDbgPrintf("[%s - %d] code page %u is not known to iconv (\"%s\"): %s not written\r\n",
                    "CPlayListFiles::WritePlayList", __LINE__, m_codePage,
                    CAnsiConverter::IconvName(m_codePage).c_str(), path);
        return PLAYLIST_NOT_WRITTEN;
    }
    CreateDirectory(HomedeckPath::RAMDISK_FOLDER, nullptr);  // an existing folder is fine
    FILE* file = _tfopen(path, "wb");
    if (file == nullptr)
        return PLAYLIST_NOT_WRITTEN;
    const std::vector<std::uint8_t> image = CPlayListImage::Encode(album, converter);
    const bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    // Buffered bytes may reach the disk as late as fclose, so its result counts too. It is called
    // on its own line so that the file is closed after a short write as well.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return PLAYLIST_NOT_WRITTEN;
    // Posted after the close, so a receiver that reacts at once finds the complete file; the
    // notice value tells which list it is.
    PostMessage(HWND_BROADCAST, m_messages.Id(HM_VANTOR_VOICECOMMAND), 0, notice);
    return PLAYLIST_WRITTEN;
}
