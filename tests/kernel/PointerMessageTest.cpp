// Messages whose lParam points at data, between real unit processes, between the threads of
// one process and from the host: what crosses, what comes back, what is refused and how.
#include "KernelFixture.h"

#include <algorithm>
#include <optional>

namespace {

// Each test compares up to three views of the same call: what the sender logged, what the receiver
// logged and what the kernel traced. Between processes, texts and WM_COPYDATA payloads are copied;
// within one process the address passes unchanged; an address that cannot be carried is refused
// with a trace line and not delivered. The message constants are sent as raw numbers, so they must
// keep their Windows values.
constexpr std::int64_t kNowhere = 0x41414141;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_SETTEXT = 0x000C;
constexpr std::uint32_t WM_GETTEXT = 0x000D;
constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
constexpr std::uint32_t WM_COPYDATA = 0x004A;
constexpr std::uint32_t WM_NOTIFY = 0x004E;

// rfind with position 0 matches only at the very start of a row. Matching a prefix is needed where
// the rest of a trace line holds an address that can differ between runs.
bool anyStartsWith(const Rows& rows, const std::string& prefix)
{
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
}

}  // namespace

using PointerMessages = KernelFixture;

TEST_F(PointerMessages, TextsCrossToAnotherProcessAndBadPointersFailInTheSender)
{
    // The receiver must be running first, because the texter looks its window up by title.
    run("W.exe", "textwindow W");
    run("Texter.exe", "texter W");
    // Error 87 is an invalid parameter, and 1159 marks a message that may only be sent
    // synchronously. A size of 3 yields "he" because the NUL takes one place, and a size of 0
    // leaves the 63 fill characters untouched.
    EXPECT_EQ(logOf("Texter.exe"), (Rows{
                                       "settext 1 error 0 title \"hello\"",
                                       "gettext 64 = 5 error 0 buffer \"hello\"",
                                       "gettext 3 = 2 error 0 buffer \"he\"",
                                       "gettext 0 = 0 error 0 buffer \"" + std::string(63, '#') + "\"",
                                       "length 5 error 0",
                                       "settingchange 0 error 0",
                                       "settingchange null 0 error 0",
                                       "settext nowhere 0 error 87",
                                       "gettext nowhere 0 error 87",
                                       "gettext read-only 0 error 87",
                                       "copydata nowhere 0 error 87",
                                       "notify 0 error 87",
                                       "create 0 error 87",
                                       "post settext 0 error 1159",
                                       "notify settext 0 error 1159",
                                       "settext 1 error 0 title \"\"",
                                   }));
    // The receiver read its own copies; the structures and the bad pointers never reached it.
    EXPECT_EQ(logOf("W.exe"),
              (Rows{"settext hello", "settingchange Environment", "settingchange null", "settext null"}));
    // The texts are traced, never the pointers; the window is "hello" after the first line.
    EXPECT_TRUE(traced("send Texter.exe -> \"W\" WM_SETTEXT 0 \"hello\" = 1"));
    // The lParam is traced as 0 in place of the buffer's address, and the text that came back
    // follows the result.
    EXPECT_TRUE(traced("send Texter.exe -> \"hello\" WM_GETTEXT 64 0 = 5 \"hello\""));
    EXPECT_TRUE(traced("send Texter.exe -> \"hello\" WM_GETTEXT 3 0 = 2 \"he\""));
    EXPECT_TRUE(anyStartsWith(events(), "refused send Texter.exe -> \"hello\" WM_NOTIFY 0 "));
    // Here lParam really is 0, so the whole line is predictable. NULL does not save a WM_CREATE
    // from being refused.
    EXPECT_TRUE(
        traced("refused send Texter.exe -> \"hello\" WM_CREATE 0 0: a pointer of Texter.exe is not valid in W.exe"));
    EXPECT_TRUE(anyStartsWith(events(), "refused post Texter.exe -> \"hello\" WM_SETTEXT 0 "));
}

TEST_F(PointerMessages, TheSenderGetsTheCharsCopiedWhateverTheReceiverAnswers)
{
    run("Liar.exe", "textwindow Liar");
    run("Asker.exe", "liarget Liar");
    // The result counts the characters that arrived: "Liar" gives 4, and a size of 4 leaves room
    // for three and the NUL.
    EXPECT_EQ(logOf("Asker.exe"),
              (Rows{"gettext 64 = 4 error 0 buffer \"Liar\"", "gettext 4 = 3 error 0 buffer \"Lia\""}));
}

TEST_F(PointerMessages, WithinOneProcessPointersPassAsTheyAre)
{
    run("Same.exe", "samepointers");
    kernel->advance(1000);  // it waits for its thread's window in steps of 10 ms
    // The structure behind WM_NOTIFY arrives here with error 0, while the same message to another
    // process fails with 87.
    EXPECT_EQ(logOf("Same.exe"), (Rows{
                                     "settext mine",
                                     "settext 1 error 0 title \"mine\"",
                                     "gettext 64 = 4 error 0 buffer \"mine\"",
                                     "pointer 78 code 42",
                                     "notify 7 error 0",
                                     "rec mine WM_CLOSE posted 0 0",
                                 }));
    EXPECT_TRUE(traced("exit Same.exe pid=1 code=0"));
}

TEST_F(PointerMessages, TheHostsNumbersNeverReachAProgramAsPointers)
{
    run("W.exe", "textwindow W");
    const unitkernel::WindowHandle w = kernel->findWindow("W");
    struct Case {
        std::uint32_t message;
        std::uint64_t wParam;
        std::int64_t lParam;
    };
    // The values cover more than a wild address: 1 and -1 are refused too, and so is 0 for
    // WM_CREATE, where NULL is not an accepted value.
    const Case refused[] = {{WM_COPYDATA, 0, kNowhere}, {WM_SETTEXT, 0, kNowhere}, {WM_GETTEXT, 16, kNowhere},
                            {WM_GETTEXT, 16, 1},       {WM_CREATE, 0, 0},         {WM_NOTIFY, 0, -1}};
    // Every case goes through all three ways of sending, and each reports failure in its own form:
    // 0 from send, false from post and sendNotify.
    for (const Case& c : refused) {
        EXPECT_EQ(kernel->send("unit", w, c.message, c.wParam, c.lParam), 0) << c.message;
        EXPECT_FALSE(kernel->post("unit", w, c.message, c.wParam, c.lParam)) << c.message;
        EXPECT_FALSE(kernel->sendNotify("unit", w, c.message, c.wParam, c.lParam)) << c.message;
    }
    // 1094795585 is kNowhere in decimal. A send is refused because the address belongs to another
    // process; post and notify are refused because they do not wait for the receiver.
    EXPECT_TRUE(traced("refused send unit -> \"W\" WM_COPYDATA 0 1094795585: a pointer of unit is not valid in W.exe"));
    EXPECT_TRUE(traced("refused post unit -> \"W\" WM_SETTEXT 0 1094795585: a message that carries a pointer is only "
                       "sent and waited for"));
    EXPECT_TRUE(traced("refused notify unit -> \"W\" WM_GETTEXT 16 1: a message that carries a pointer is only sent "
                       "and waited for"));
    // An empty log shows that none of the refused messages reached the window procedure.
    EXPECT_TRUE(logOf("W.exe").empty());
    // NULL is one of WM_SETTEXT's values: an empty text. Plain messages pass as before.
    EXPECT_EQ(kernel->send("unit", w, WM_SETTEXT, 0, 0), 1);
    EXPECT_EQ(logOf("W.exe"), (Rows{"settext null"}));
    EXPECT_EQ(kernel->send("unit", w, WM_GETTEXTLENGTH, 0, 0), 0);
    // 1025 lies in the range for private messages, where lParam is just a number, so the value
    // refused above passes.
    EXPECT_TRUE(kernel->post("unit", w, 1025, 0, kNowhere));
    // W.exe was the first process started and so has id 1; it must have survived all of this.
    EXPECT_EQ(kernel->process(1)->alive, true);
}

TEST_F(PointerMessages, AHostPayloadBeyondOneMebibyteIsRefusedBeforeAnyTimePasses)
{
    run("A.exe", "receiver A");
    const unitkernel::WindowHandle a = kernel->findWindow("A");
    // 1u << 20 is 1048576 bytes, the largest payload allowed. The receiver answers with the length
    // it got, so the result shows that nothing was cut.
    const std::vector<std::uint8_t> limit(1u << 20, 0x5a);
    EXPECT_EQ(kernel->copyData("car", a, 9, limit), static_cast<std::int64_t>(limit.size()));
    const auto before = kernel->now();
    std::vector<std::uint8_t> tooBig(limit.size() + 1, 0x5a);
    EXPECT_EQ(kernel->copyData("car", a, 9, tooBig), 0);
    // The unit clock has not moved, so the refusal came before any work was done for the receiver.
    EXPECT_EQ(kernel->now(), before);
    EXPECT_TRUE(traced("refused copydata car -> \"A\" len=1048577: a WM_COPYDATA payload is at most 1048576 bytes"));
    // The optional tells a callback that reported 0 from one that never ran.
    std::optional<std::int64_t> asyncResult;
    kernel->copyDataAsync("car", a, 9, tooBig, [&](std::int64_t r) { asyncResult = r; });
    // Nothing advances the kernel in between, so a refused payload must call back before
    // copyDataAsync returns.
    EXPECT_EQ(asyncResult, 0);
}
