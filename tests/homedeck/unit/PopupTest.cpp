// Homedeck's message popup on a running unit: closing by itself, staying, restarting the unit,
// a newer popup, the OK button, the parking lines, and its picture over the home screen.
#include "HomedeckUnit.h"

#include "homescreen/ImageTable.h"

namespace {

using unitkernel::TouchKind;

constexpr std::uint32_t kScreenSaverImagesMissing = 2884;  // popup mode 7
constexpr std::uint32_t kSwitchToSettings = 1779;

class Popups : public HomedeckUnit {
protected:
    void SetUp() override
    {
        HomedeckUnit::SetUp();
        wardkeep = {{210, 1}, {4, 0}};
        Boot(3000);
        Broadcast(10, 4);  // a USB disk is in
        Mark();
    }
    void RemoveUsbDisk() { Broadcast(10, 0 | 4 << 16); }
    bool Popup() const { return Exists("POPUP_DLG"); }
    // Whether an application-switch request is taken (it is refused while a popup is open).
    bool SwitchTaken()
    {
        Mark();
        PostToFrame(kSwitchToSettings, 0, 0);
        const bool started = Has({"start Settings.exe"});
        if (const auto settings = kernel->findWindow("SETTINGS")) {
            kernel->post("unit", settings, 0x0010, 0, 0);  // WM_CLOSE
            kernel->runUntilIdle();
        }
        return started;
    }
};

TEST_F(Popups, TheUsbNoticeClosesItselfAfterThreeSeconds)
{
    RemoveUsbDisk();
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(Logged("CPopupDlg::OnInitDialog ===============================m_nMode(3)"));
    EXPECT_FALSE(SwitchTaken());  // bPopupOpen is 1
    Run(2800);
    EXPECT_TRUE(Popup());
    Run(300);
    EXPECT_FALSE(Popup());
    EXPECT_TRUE(SwitchTaken());  // bPopupOpen is 0 again
}

TEST_F(Popups, APopupShowsItsFrameIconTextAndButtonOverTheHomeScreen)
{
    RemoveUsbDisk();
    Run(100);
    Screenshot("popup_usb_removed");
    EXPECT_TRUE(Shows(IMG_WARNING_ICON, 365, 120));
    EXPECT_TRUE(Shows(IMG_POPUP_OK_NOR, 167, 331));
    // Around the frame the home screen is still there.
    EXPECT_TRUE(Shows(IMG_DMB_NOR, 10, 204));
    EXPECT_TRUE(Shows(IMG_CLOCK_DIGITS, 156, 16, 7, 10));
    // The text is centred in its box.
    const std::uint32_t frame = kernel->screenPixel(190, 214);
    int left = 800, right = 0, top = 480, bottom = 0;
    for (int y = 212; y < 292; ++y)
        for (int x = 188; x < 618; ++x)
            if (kernel->screenPixel(x, y) != frame) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    ASSERT_LT(left, right) << "no text in the box";
    EXPECT_NEAR((left + right) / 2.0, 403.0, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, 252.0, 4.0);
}

TEST_F(Popups, TheScreenSaverNoticeStaysUntilOk)
{
    PostToFrame(kScreenSaverImagesMissing, 0, 0);
    Run(5000);
    ASSERT_TRUE(Popup());
    Mark();
    Tap(400, 363);
    EXPECT_FALSE(Popup());
    EXPECT_TRUE(Has({"post Homedeck.exe -> \"WAVE_SOUND\" 1254 1 0"}));  // the key click
}

TEST_F(Popups, SlidingOffOkLetsGoWithoutClosing)
{
    PostToFrame(kScreenSaverImagesMissing, 0, 0);
    Touch(TouchKind::Down, 400, 363);
    EXPECT_TRUE(Shows(IMG_POPUP_OK_SEL, 167, 331));
    Touch(TouchKind::Move, 400, 420);
    EXPECT_TRUE(Shows(IMG_POPUP_OK_NOR, 167, 331));
    Touch(TouchKind::Up, 400, 420);
    EXPECT_TRUE(Popup());
    EXPECT_FALSE(Has({"1625"}));
}

TEST_F(Popups, ANewerPopupClosesTheOlderOne)
{
    PostToFrame(kScreenSaverImagesMissing, 0, 0);
    ASSERT_TRUE(Popup());
    RemoveUsbDisk();
    Run(200);  // the newer popup waits 100 ms for the older one to go
    EXPECT_TRUE(Has({"window- \"POPUP_DLG\""}));
    EXPECT_TRUE(Logged("m_nMode(3)"));
    ASSERT_TRUE(Popup());
    Run(3100);
    EXPECT_FALSE(Popup());  // the newer one closed by itself; the older one is gone too
}

TEST_F(Popups, TheNavigationCardNoticeAsksWardkeepForTheRestartAndStays)
{
    PutFile("SDMMC DISK/Navi/NaviA.exe");
    StartPeer("NaviA.exe", "NAVI_MAIN");
    Broadcast(10, 1 | 4 << 16);  // the card is in
    Run(3100);
    Mark();
    Broadcast(10, 0 | 1 << 16);  // the card is gone while the navigation runs
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(Logged("m_nMode(4)"));
    Run(3100);
    EXPECT_TRUE(Has({"notify Homedeck.exe -> \"HX_Wardkeep\" SET_Wardkeep_INFO 0 0"}));
    Run(5000);
    EXPECT_TRUE(Popup());
}

TEST_F(Popups, NoPopupCoversTheParkingLines)
{
    StartPeer("ParkingLine.exe", "PARKING_LINE");
    PostToFrame(kScreenSaverImagesMissing, 0, 0);
    EXPECT_FALSE(Popup());
    EXPECT_FALSE(Logged("CPopupDlg::OnInitDialog"));
    EXPECT_TRUE(SwitchTaken());  // and the frame is not stuck in it
}

}  // namespace
