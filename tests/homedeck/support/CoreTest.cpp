#include "support/CoreTest.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

CoreTest::CoreTest()
{
    std::string pattern = (fs::temp_directory_path() / "homedeck-core-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real folder name. On
    // failure root stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        root = pattern;
    unit.Reset(root);
    global.AttachShell(&shell);
}

CoreTest::~CoreTest()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code error;
    if (!root.empty())
        fs::remove_all(root, error);
}

HWND CoreTest::Open(UINT uiAppType)
{
    return OpenTitle(global.GetExcutionInfo(uiAppType).windowName);
}

HWND CoreTest::OpenTitle(const std::string& title, const std::string& className)
{
    return unit.AddWindow(title, className);
}

void CoreTest::OpenAll(std::initializer_list<UINT> types)
{
    for (UINT type : types)
        Open(type);
}

std::vector<std::string> CoreTest::Closes() const
{
    std::vector<std::string> closes;
    for (const std::string& event : unit.events) {
        // The marker is 10 characters long and "post " is 5. "post HX_HOMEDECK WM_CLOSE 1 0" thus
        // splits into the title HX_HOMEDECK and the parameters "1 0", and comes out as
        // "HX_HOMEDECK/1".
        const std::size_t at = event.find(" WM_CLOSE ");
        if (event.rfind("post ", 0) != 0 || at == std::string::npos)
            continue;
        const std::string title = event.substr(5, at - 5);
        const std::string params = event.substr(at + 10);
        closes.push_back(params == "0 0" ? title : title + "/" + params.substr(0, params.find(' ')));
    }
    return closes;
}

std::vector<std::string> CoreTest::EventsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& event : unit.events) {
        if (event.rfind(prefix, 0) == 0)
            found.push_back(event);
    }
    return found;
}

bool CoreTest::HasEvent(const std::string& event) const
{
    return std::find(unit.events.begin(), unit.events.end(), event) != unit.events.end();
}

std::vector<std::string> CoreTest::Raised(const std::string& title)
{
    return {RaisedWithoutForeground(title), "foreground " + title};
}

std::string CoreTest::RaisedWithoutForeground(const std::string& title)
{
    return "pos " + title + " TOP NOSIZE|NOMOVE|SHOWWINDOW|NOOWNERZORDER";
}

std::string CoreTest::Hidden(const std::string& title)
{
    return "pos " + title + " TOP NOSIZE|NOMOVE|HIDEWINDOW|NOOWNERZORDER";
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
