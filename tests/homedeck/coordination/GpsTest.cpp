// The GPS port (its number and debug switch from the registry, the two driver requests) and the
// poll that shows the fix and broadcasts the speed in km/h.
#include "coordination/CGpsPort.h"
#include "coordination/CGpsSpeedReport.h"

#include "support/CoordinationTest.h"

#include <cmath>
#include <limits>

using Strings = std::vector<std::string>;

namespace {

// Runs the port and the poll against a simulated unit: the tests put values into its registry and
// into objects.gps, the driver's side, then compare the recorded events and debug lines. Start
// reads the port number and the debug switch and opens the device; speed and status requests reach
// the driver only after that succeeded. Poll takes both answers from the port, redraws the
// indicator if the fix changed, stores speed and fix in the frame and broadcasts them. A closed
// port and a failed request give the same values, so the poll works on in either case.
const char kGpsKey[] = "Drivers\\BuiltIn\\GPS";

// Lays the value out lowest byte first, as Windows stores a REG_DWORD: 5 becomes 05 00 00 00.
std::vector<std::uint8_t> Dword(DWORD value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

class GpsTest : public CoordinationTest {
protected:
    void SetGpsValue(const char* name, DWORD value) { unit.SetRegistryValue(kGpsKey, name, REG_DWORD, Dword(value)); }

    // What a broadcast's wParam shows for a speed (negative speeds travel sign-extended).
    static std::string Kmh(int kmh) { return std::to_string(static_cast<WPARAM>(static_cast<LPARAM>(kmh))); }
    // One poll sends the same speed and fix twice, under the number 2772 and under the name
    // GPS_INFO, in this order.
    static Strings Broadcasts(int kmh, int fix)
    {
        return {"notify * 2772 " + Kmh(kmh) + " " + std::to_string(fix),
                "notify * GPS_INFO " + Kmh(kmh) + " " + std::to_string(fix)};
    }

    // Members are built in the order of declaration, so the port must stand before the report that
    // is given it.
    CGpsPort port;
    CGpsSpeedReport report{frame, port};
};

// ---- the port ----

TEST_F(GpsTest, WithoutTheRegistryKeyPort7IsOpenedAndTheLinesStayOn)
{
    EXPECT_EQ(port.Start(), 1);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PortNumber(), 7);
    EXPECT_EQ(port.DebugSwitch(), 1u);
    EXPECT_EQ(Events(), Strings{"open COM7:"});
    EXPECT_EQ(unit.debug, (Strings{"Enter StartGpsApi...\n", "Failed open key,set to default 7", "COM7:",
                                   "Createfile succeeded...\n"}));
}

TEST_F(GpsTest, ThePortNumberComesFromTheRegistry)
{
    SetGpsValue("Index", 3);
    // The simulated driver answers to this one device name only; without the matching name the
    // open of COM3: would fail.
    objects.gps.deviceName = "COM3:";
    EXPECT_EQ(port.Start(), 1);
    EXPECT_EQ(Events(), Strings{"open COM3:"});
    EXPECT_EQ(unit.debug,
              (Strings{"Enter StartGpsApi...\n", "RegQueryValueEx OK ! 3", "COM3:", "Createfile succeeded...\n"}));
    EXPECT_TRUE(unit.openKeys.empty());  // the key is closed again
}

TEST_F(GpsTest, AKeyWithoutAUsableIndexMeansPort7)
{
    // The key itself has to exist, so that opening it works and the reading of the value is what
    // fails. The debug text differs from the one for a missing key.
    unit.AddRegistryKey(kGpsKey);
    unit.SetRegistryString(kGpsKey, "Index", "3");  // not a 32-bit value
    EXPECT_EQ(port.Start(), 1);
    EXPECT_EQ(Events(), Strings{"open COM7:"});
    EXPECT_TRUE(unit.DebugContains("RegQueryValueEx Failed ! set to default 7"));
    EXPECT_EQ(port.DebugSwitch(), 1u);
}

TEST_F(GpsTest, DbgMsgEnable0SilencesEveryLineFromThenOn)
{
    SetGpsValue("Index", 5);  // no driver answers to COM5:
    SetGpsValue("DbgMsgEnable", 0);
    EXPECT_EQ(port.Start(), 0);
    EXPECT_EQ(port.DebugSwitch(), 0u);
    // The lines before the switch was read are written; none after, not even the failed open.
    EXPECT_EQ(unit.debug, (Strings{"Enter StartGpsApi...\n", "RegQueryValueEx OK ! 5"}));
    // The switch silences the debug lines only; the open is still attempted and recorded.
    EXPECT_EQ(Events(), Strings{"open COM5: (failed)"});
    report.Poll();
    EXPECT_EQ(unit.debug.size(), 2u);
}

TEST_F(GpsTest, APortThatDoesNotOpenIsLoggedOnceWithTheFixedText)
{
    SetGpsValue("Index", 4);
    EXPECT_EQ(port.Start(), 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(unit.debug.back(), "Unable to open COM7 to establish buffer.\n");  // whatever the port
    // Clears the debug lines along with the events, which the check for an empty log below relies
    // on.
    ForgetEvents();
    EXPECT_EQ(port.GroundSpeed(), -1.0);
    EXPECT_EQ(port.ReceiverStatus(), 0);
    EXPECT_TRUE(unit.debug.empty());  // a closed port is no failing request
    EXPECT_EQ(port.Stop(), 0);
}

TEST_F(GpsTest, TheRequestsReadTheDriversAnswers)
{
    // The port hands the knots on as they are; the conversion to km/h belongs to the report.
    objects.gps.knots = 54.0;
    objects.gps.status = 0x3;
    ASSERT_EQ(port.Start(), 1);
    EXPECT_EQ(port.GroundSpeed(), 54.0);
    EXPECT_EQ(port.ReceiverStatus(), 3);
}

TEST_F(GpsTest, FailingRequestsAreLoggedAtEveryCallAndAnswerTheClosedPortsValues)
{
    ASSERT_EQ(port.Start(), 1);
    ForgetEvents();
    objects.gps.speedFails = true;
    objects.gps.statusFails = true;
    // Two rounds show that a failure is logged each time and not only at the first one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(port.GroundSpeed(), -1.0);
        EXPECT_EQ(port.ReceiverStatus(), 0);
    }
    EXPECT_EQ(DebugCount("Get Ground Speed failed!\r\n"), 2);
    EXPECT_EQ(DebugCount("Get ReceiverStatus failed!\r\n"), 2);
}

TEST_F(GpsTest, AShortOrSenselessSpeedIsAFailedRequest)
{
    ASSERT_EQ(port.Start(), 1);
    objects.gps.knots = 10.0;
    // Four bytes are half a double, so the answer is refused by its length, although 10.0 itself
    // would be valid.
    objects.gps.speedBytes = 4;
    EXPECT_EQ(port.GroundSpeed(), -1.0);
    // Back to the full length, so that from here on the value alone is the reason for the refusal.
    // With the short answer that makes three logged failures.
    objects.gps.speedBytes = 8;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        objects.gps.knots = bad;
        EXPECT_EQ(port.GroundSpeed(), -1.0);
    }
    EXPECT_EQ(DebugCount("Get Ground Speed failed!"), 3);
}

TEST_F(GpsTest, StopClosesThePortOnce)
{
    ASSERT_EQ(port.Start(), 1);
    EXPECT_EQ(port.Stop(), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(objects.OpenGpsHandles(), 0);
    EXPECT_EQ(port.Stop(), 0);
    EXPECT_EQ(EventsStartingWith("close "), Strings{"close COM7:"});
}

TEST_F(GpsTest, AFailedCloseKeepsTheHandleAndSaysWhy)
{
    ASSERT_EQ(port.Start(), 1);
    objects.gps.closeFails = true;
    EXPECT_EQ(port.Stop(), 0);
    // The handle stays with the port after a failed close, so a later Stop can try again and
    // succeed.
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(unit.debug.back(), "CloseHandle on GPS port failed: 0x1f.\n");
    objects.gps.closeFails = false;
    EXPECT_EQ(port.Stop(), 1);
}

// ---- the poll ----

TEST_F(GpsTest, KnotsBecomeWholeKilometresPerHour)
{
    struct Case {
        double knots;
        int kmh;
    };
    const double exact100 = [] {
        // The simulator's driver gives the smallest number of knots that is at least 100 km/h.
        double knots = 100.0 / 1.852;
        // 100 / 1.852 can round to a double whose product is just under 100, which would be cut to
        // 99. Stepping to the next double ends at the first one that reaches 100.
        while (knots * 1.852 < 100.0)
            knots = std::nextafter(knots, 1e9);
        return knots;
    }();
    // Results are rounded down: 53.99 knots are 99.99 km/h and give 99, 54 are 100.008 and give
    // 100. Speeds too large for an int stop at its limits, and NaN gives the closed port's -2.
    const Case cases[] = {
        {0.0, 0},       {10.0, 18},     {54.0, 100},    {exact100, 100},          {53.99, 99},
        {-1.0, -2},     {1e300, std::numeric_limits<int>::max()},      {-1e300, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGpsSpeedReport::SpeedKmh(c.knots), c.kmh) << c.knots;
}

TEST_F(GpsTest, AFixThatComesAndGoesIsDrawnOncePerChange)
{
    ASSERT_EQ(port.Start(), 1);
    objects.gps.knots = 54.0;
    ForgetEvents();
    // Bit 0x2 alone decides the fix: 0x2 and 0x3 have it, 0x1 does not. The seven polls therefore
    // change the fix three times, and each change is drawn before that poll's broadcasts.
    const DWORD statuses[] = {0x0, 0x2, 0x3, 0x2, 0x1, 0x0, 0xFFFFFFFF};
    for (DWORD status : statuses) {
        objects.gps.status = status;
        report.Poll();
    }
    const Strings expected = Broadcasts(100, 0) + Strings{"indicator 0 1", "redraw indicators"} +
                             Broadcasts(100, 1) + Broadcasts(100, 1) + Broadcasts(100, 1) +
                             Strings{"indicator 0 0", "redraw indicators"} + Broadcasts(100, 0) + Broadcasts(100, 0) +
                             Strings{"indicator 0 1", "redraw indicators"} + Broadcasts(100, 1);
    EXPECT_EQ(Events(), expected);
    // The frame keeps the status as a signed number, so 0xFFFFFFFF reads as -1.
    EXPECT_EQ(frame.m_nGpsStatus, -1);
    EXPECT_EQ(frame.m_nGpsSpeed, 100);
    EXPECT_EQ(frame.m_bGpsFix, 1);
}

TEST_F(GpsTest, AClosedPortBroadcastsANegativeSpeedAndNoFix)
{
    objects.gps.deviceName = "COM9:";
    EXPECT_EQ(port.Start(), 0);
    ForgetEvents();
    report.Poll();
    report.Poll();
    // No indicator event appears, because having no fix is also the state before the first poll.
    EXPECT_EQ(Events(), Broadcasts(-2, 0) + Broadcasts(-2, 0));
    EXPECT_EQ(frame.m_nGpsSpeed, -2);
    EXPECT_EQ(frame.m_bGpsFix, 0);
}

TEST_F(GpsTest, AFailingSpeedRequestBroadcastsTheClosedPortsSpeed)
{
    ASSERT_EQ(port.Start(), 1);
    objects.gps.status = 0x2;
    objects.gps.speedFails = true;
    ForgetEvents();
    report.Poll();
    // Speed and status are separate requests: the fix is still drawn and sent as 1 while the speed
    // falls back to -2.
    EXPECT_EQ(Events(), (Strings{"indicator 0 1", "redraw indicators"} + Broadcasts(-2, 1)));
}

}  // namespace
