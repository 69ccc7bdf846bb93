// A two-image touch button: its normal image, its pressed image while the finger is on it, and
// a message 1625 (control id, 0) to its parent when the finger lifts while it is pressed.
#pragma once

#include <fw/Framework.h>

inline constexpr UINT WM_SIMPLEBUTTON_CLICKED = 1625;
inline constexpr char SIMPLE_BUTTON_WINDOW_NAME[] = "SimpleButtonWnd";

class CSimpleButton : public CWnd {
public:
    CSimpleButton() = default;

    using CWnd::Create;
    // A visible child of `parent` at the rectangle; non-zero on success.
    BOOL Create(CWnd* parent, int id, int x, int y, int width, int height);
    // The images, set before the button is first painted.
    void SetImages(int normalKey, int pressedKey);

    bool IsPressed() const { return m_bPressed != 0; }
    int ControlId() const { return m_nId; }

protected:
    const MessageMap* GetMessageMap() const override;

    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

private:
    void DrawNow();
    void DrawOn(CDC* dc) const;

    int m_nId = 0;
    HWND m_hParent = nullptr;
    BYTE m_bCreated = 0;
    BYTE m_bPressed = 0;
    int m_nNormalKey = 0;
    int m_nPressedKey = 0;
};
