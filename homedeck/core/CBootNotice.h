// Homedeck's boot-done notice to Wardkeep (SET_Wardkeep_INFO, WKT_S_BootingDone, posted).
// Wardkeep's window normally exists long before the notice goes out: Homedeck starts Wardkeep
// first and sleeps half a second before building its frame. On a slow or busy machine it may not
// exist yet, and a notice posted to no window is lost for good: Wardkeep then never learns that
// the unit has booted. So when the window is missing the notice waits for it, looked for every
// 100 ms for up to 10 s by a thread timer, and Homedeck's start-up goes on meanwhile.
#pragma once

#include <ce/windows.h>

class CGlobal;

class CBootNotice {
public:
    static constexpr UINT kRetryMs = 100;
    static constexpr int kRetries = 100;  // 10 s

    explicit CBootNotice(CGlobal& global) : m_global(global) {}
    ~CBootNotice();
    CBootNotice(const CBootNotice&) = delete;
    CBootNotice& operator=(const CBootNotice&) = delete;

    // Posts the notice now, or once Wardkeep's window appears.
    void Send();
    bool Pending() const { return m_timer != 0; }

private:
    static void CALLBACK OnRetry(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    bool TryPost();
    void Retry();
    void Stop();

    CGlobal& m_global;
    UINT_PTR m_timer = 0;
    int m_retriesLeft = 0;
};
