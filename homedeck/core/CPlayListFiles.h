// The play lists Homedeck writes for the audio and movie players when a voice command asks to
// play: the album in use (audio) or the first movie album, converted to the system ANSI code
// page, then a notice to every window that the list is ready.
#pragma once

#include "core/CAlbum.h"

#include <ce/wintypes.h>

class CAudioConfig;
class CHomedeckMessages;

enum PlayListResult : int {
    PLAYLIST_WRITTEN = 0,
    PLAYLIST_EMPTY_ALBUM,   // nothing to play: no album, a damaged one, or one without entries
    PLAYLIST_NOT_WRITTEN,   // the list file could not be written (or the code page is unknown)
};

class CPlayListFiles {
public:
    // The system ANSI code page of this Korean unit.
    static constexpr UINT kUnitAnsiCodePage = 949;

    CPlayListFiles(CAudioConfig& audioConfig, CHomedeckMessages& messages, UINT codePage = kUnitAnsiCodePage);

    // The code page the play lists are written in.
    void SetAnsiCodePage(UINT codePage) { m_codePage = codePage; }
    UINT AnsiCodePage() const { return m_codePage; }

    // 1 when audio.conf was read whole and valid; when it opened at all the album number is
    // at least 1 afterwards; when it did not, the record keeps what it held.
    int ReadAudioConfig();
    // 0 for a number outside 1..7 or a file that does not open; the album is emptied first.
    static int LoadAlbum(CAlbum& album, int kind, int number);

    PlayListResult WriteAudioPlayList();
    PlayListResult WriteMoviePlayList();

private:
    PlayListResult WritePlayList(const CAlbum& album, const char* path, LPARAM notice);

    CAudioConfig& m_audioConfig;
    CHomedeckMessages& m_messages;
    UINT m_codePage;
};
