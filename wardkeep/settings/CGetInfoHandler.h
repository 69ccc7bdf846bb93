// GET_Wardkeep_INFO: the answer is the message result (0 for unlisted items). Most items
// come straight from the record; the others from the device library, the storage watcher
// and Wardkeep's own state.
#pragma once

#include "wardkeep/settings/CStorageWatch.h"

#include <ce/wintypes.h>

class CGetInfoHandler {
public:
    void AttachStorageWatch(CStorageWatch* watch) { m_watch = watch; }

    LRESULT OnGetInfo(unsigned code, LPARAM lParam);

private:
    bool AnswerFromState(unsigned code, LPARAM lParam, LRESULT& answer);
    LRESULT AnswerVolume(LPARAM lParam);
    LRESULT AnswerProgramState(LPARAM program);
    LRESULT AnswerDeviceState(LPARAM lParam);

    CStorageWatch* m_watch = nullptr;
};
