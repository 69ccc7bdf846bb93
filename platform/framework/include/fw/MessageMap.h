#pragma once

#include "CPoint.h"

#include <ce/windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

class CWnd;
class CDC;

// The id of a message in a message map: a number fixed at compile time, or the address of the
// variable in which the program keeps the id of a registered message (known only at run time).
class MessageKey {
public:
    MessageKey(UINT id) : m_id(id) {}
    MessageKey(const UINT* registeredId) : m_registered(registeredId) {}

    // 0 for a registered message whose id has not been obtained yet: such an entry matches nothing.
    UINT Id() const { return m_registered ? *m_registered : m_id; }

private:
    UINT m_id = 0;
    const UINT* m_registered = nullptr;
};

// One row of a message map: the message and the member function that handles it. The handler's
// result is the message's result.
struct MessageEntry {
    MessageKey key;
    std::function<LRESULT(CWnd&, WPARAM, LPARAM)> handler;
};

// A class's table of messages and handlers, chained to the table of its base class. A class
// declares `const MessageMap* GetMessageMap() const override` returning a function-local static
// MessageMap built from rows made with OnMessage() below.
class MessageMap {
public:
    MessageMap(const MessageMap* base, std::initializer_list<MessageEntry> entries)
        : m_base(base), m_entries(entries)
    {
    }

    // Looks the message up in this table, then in the base tables; true when a handler ran.
    bool Dispatch(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) const;

private:
    const MessageMap* m_base;
    std::vector<MessageEntry> m_entries;
};

CWnd* FrameworkWindowFromHandle(HWND hwnd);
CDC* FrameworkDCFromHandle(HDC hdc);

// Rows of a message map, one overload per handler shape:
//   LRESULT OnX(WPARAM, LPARAM)            any message, result passed on
//   int OnCreate(LPCREATESTRUCT)           WM_CREATE
//   void OnX()                             WM_PAINT, WM_DESTROY, WM_CLOSE ... (result 0)
//   void OnTimer(UINT_PTR id)              WM_TIMER
//   void OnLButtonDown(UINT flags, CPoint) mouse messages
//   void OnActivate(UINT state, CWnd* other, BOOL minimized)   WM_ACTIVATE
//   BOOL OnCopyData(CWnd* from, COPYDATASTRUCT*)               WM_COPYDATA
//   BOOL OnEraseBkgnd(CDC*)                WM_ERASEBKGND
//   void OnKeyDown(UINT key, UINT repeat, UINT flags)          key messages
template <class T>
MessageEntry OnMessage(MessageKey key, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM lp) { return (static_cast<T&>(w).*handler)(wp, lp); }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, int (T::*handler)(LPCREATESTRUCT))
{
    return {key, [handler](CWnd& w, WPARAM, LPARAM lp) {
                return static_cast<LRESULT>((static_cast<T&>(w).*handler)(reinterpret_cast<LPCREATESTRUCT>(lp)));
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, void (T::*handler)())
{
    return {key, [handler](CWnd& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)();
                return 0;
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, void (T::*handler)(UINT_PTR))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)(static_cast<UINT_PTR>(wp));
                return 0;
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, void (T::*handler)(UINT, CPoint))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T&>(w).*handler)(static_cast<UINT>(wp), CPoint(lp));
                return 0;
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, void (T::*handler)(UINT, CWnd*, BOOL))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T&>(w).*handler)(LOWORD(wp), FrameworkWindowFromHandle(reinterpret_cast<HWND>(lp)),
                                              HIWORD(wp) != 0);
                return 0;
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, BOOL (T::*handler)(CWnd*, COPYDATASTRUCT*))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM lp) -> LRESULT {
                return (static_cast<T&>(w).*handler)(FrameworkWindowFromHandle(reinterpret_cast<HWND>(wp)),
                                                     reinterpret_cast<COPYDATASTRUCT*>(lp));
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, BOOL (T::*handler)(CDC*))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM) -> LRESULT {
                return (static_cast<T&>(w).*handler)(FrameworkDCFromHandle(reinterpret_cast<HDC>(wp)));
            }};
}

template <class T>
MessageEntry OnMessage(MessageKey key, void (T::*handler)(UINT, UINT, UINT))
{
    return {key, [handler](CWnd& w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T&>(w).*handler)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
                return 0;
            }};
}
