// Placement messages as a table of what the windows saw: WM_WINDOWPOSCHANGING before the change
// (its WINDOWPOS is the receiver's to change), WM_WINDOWPOSCHANGED after it, and its default
// handling's WM_MOVE and WM_SIZE for what really changed. Rows show a WINDOWPOS as
// "x,y cx*cy FLAGS"; "after:" is the state the caller sees once the call returned.
#include "KernelFixture.h"

#include <algorithm>

namespace {

struct Placement {
    const char* name;
    Rows rows;
};

class Placements : public KernelFixture, public ::testing::WithParamInterface<Placement> {};

const char* const kChanging = "rec W WM_WINDOWPOSCHANGING sent 0 ";
const char* const kChanged = "rec W WM_WINDOWPOSCHANGED sent 0 ";

std::string changing(const std::string& pos) { return kChanging + pos; }
std::string changed(const std::string& pos) { return kChanged + pos; }

// The activation moving from "X" to "W", and back.
const Rows kToW = {"rec X WM_ACTIVATE sent 0 W", "rec W WM_ACTIVATE sent 1 X", "rec X WM_KILLFOCUS sent W 0",
                   "rec W WM_SETFOCUS sent X 0"};
const Rows kToX = {"rec W WM_ACTIVATE sent 0 X", "rec X WM_ACTIVATE sent 1 W", "rec W WM_KILLFOCUS sent X 0",
                   "rec X WM_SETFOCUS sent W 0"};

Rows rows(std::initializer_list<Rows> parts)
{
    Rows out;
    for (const Rows& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::string kStill = "0,0 100*100 ";
const std::string kUnchanged = "|NOCLIENTSIZE|NOCLIENTMOVE";

const Placement kPlacements[] = {
    {"move",
     {changing("10,20 0*0 NOSIZE|NOZORDER|NOACTIVATE"),
      changed("10,20 100*100 NOSIZE|NOZORDER|NOACTIVATE|NOCLIENTSIZE"), "rec W WM_MOVE sent 0 10,20", "placed 1",
      "after: active X front X W 10,20 100*100 visible 1"}},
    {"size",
     {changing("0,0 50*40 NOMOVE|NOZORDER|NOACTIVATE"), changed("0,0 50*40 NOMOVE|NOZORDER|NOACTIVATE|NOCLIENTMOVE"),
      "rec W WM_SIZE sent 0 50,40", "placed 1", "after: active X front X W 0,0 50*40 visible 1"}},
    // The activation a placement gives comes before WM_WINDOWPOSCHANGED; the one hiding takes
    // away comes after it.
    {"hide",
     rows({{changing("0,0 0*0 NOSIZE|NOMOVE|NOZORDER|HIDE"), changed(kStill + "NOSIZE|NOMOVE|NOZORDER|HIDE" + kUnchanged)},
           kToX,
           {"placed 1", "after: active X front X W 0,0 100*100 visible 0"}})},
    {"show",
     rows({{changing("0,0 0*0 NOSIZE|NOMOVE|SHOW")},
           kToW,
           {changed(kStill + "NOSIZE|NOMOVE|SHOW" + kUnchanged), "placed 1",
            "after: active W front W W 0,0 100*100 visible 1"}})},
    {"shownoactivate",
     {changing("0,0 0*0 NOSIZE|NOMOVE|NOACTIVATE|SHOW"), changed(kStill + "NOSIZE|NOMOVE|NOACTIVATE|SHOW" + kUnchanged),
      "placed 1", "after: active X front W W 0,0 100*100 visible 1"}},
    {"raise",
     {changing("0,0 0*0 NOSIZE|NOMOVE|NOACTIVATE"), changed(kStill + "NOSIZE|NOMOVE|NOACTIVATE" + kUnchanged),
      "placed 1", "after: active X front W W 0,0 100*100 visible 1"}},
    {"nozorder",
     {changing("0,0 0*0 NOSIZE|NOMOVE|NOZORDER|NOACTIVATE"),
      changed(kStill + "NOSIZE|NOMOVE|NOZORDER|NOACTIVATE" + kUnchanged), "placed 1",
      "after: active X front X W 0,0 100*100 visible 1"}},
    {"movewindow",
     {changing("5,6 70*80 NOZORDER|NOACTIVATE"), changed("5,6 70*80 NOZORDER|NOACTIVATE"),
      "rec W WM_MOVE sent 0 5,6", "rec W WM_SIZE sent 0 70,80", "placed 1",
      "after: active X front X W 5,6 70*80 visible 1"}},
    {"showwindow",
     rows({{"rec W WM_SHOWWINDOW sent 1 0", changing(kStill + "NOSIZE|NOMOVE|SHOW")},
           kToW,
           {changed(kStill + "NOSIZE|NOMOVE|SHOW" + kUnchanged), "placed 0",
            "after: active W front W W 0,0 100*100 visible 1"}})},
    {"hidewindow",
     rows({{"rec W WM_SHOWWINDOW sent 0 0", changing(kStill + "NOSIZE|NOMOVE|NOZORDER|NOACTIVATE|HIDE"),
            changed(kStill + "NOSIZE|NOMOVE|NOZORDER|NOACTIVATE|HIDE" + kUnchanged)},
           kToX,
           {"placed 1", "after: active X front X W 0,0 100*100 visible 0"}})},
    // "W" moves the window elsewhere and keeps its size: that is what happens.
    {"changed",
     {changing("10,20 50*40 NOZORDER|NOACTIVATE"), changed("33,44 100*100 NOSIZE|NOZORDER|NOACTIVATE|NOCLIENTSIZE"),
      "rec W WM_MOVE sent 0 33,44", "placed 1", "after: active X front X W 33,44 100*100 visible 1"}},
    {"otherthread",
     {changing("10,20 50*40 NOZORDER|NOACTIVATE"), changed("33,44 100*100 NOSIZE|NOZORDER|NOACTIVATE|NOCLIENTSIZE"),
      "rec W WM_MOVE sent 0 33,44", "placed 1", "after: active X front X W 33,44 100*100 visible 1"}},
    {"refused",
     {changing("5,6 70*80 NOZORDER|NOACTIVATE"), changed(kStill + "NOSIZE|NOMOVE|NOZORDER|NOACTIVATE" + kUnchanged),
      "placed 1", "after: active X front X W 0,0 100*100 visible 1"}},
    // A procedure that handles WM_WINDOWPOSCHANGED itself gets no WM_MOVE or WM_SIZE.
    {"ownchanged",
     {changing("5,6 70*80 NOZORDER|NOACTIVATE"), changed("5,6 70*80 NOZORDER|NOACTIVATE"), "placed 1",
      "after: active X front X W 5,6 70*80 visible 1"}},
};

}  // namespace

TEST_P(Placements, ChangingThenTheChangeThenChanged)
{
    const Placement& c = GetParam();
    run("P.exe", std::string("placement ") + c.name);
    Rows all = logOf("P.exe");
    auto from = std::find(all.begin(), all.end(), "go");
    ASSERT_NE(from, all.end());
    EXPECT_EQ(Rows(from + 1, all.end()), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, Placements, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });
