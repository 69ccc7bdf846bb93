/*
 * Runs the real Homedeck program on a simulated unit kernel with a virtual clock and lets tests
 * drive and observe it. SetUp builds a device folder, the kernel and its devices; Boot then starts
 * Homedeck, and every program it launches is replaced through Resolve by one peer executable
 * shaped by environment variables. Input goes in as posted messages and touches, and results come
 * back from the trace, the log and the screen's pixels. Time moves only through Run, while Mark
 * sets where trace searches begin. Wardkeep's answers and the files must be in place before Boot.
 */
#include "HomedeckUnit.h"

#include "common/AppTypes.h"
#include "homescreen/ImageTable.h"

#include <unitgraphics/BmpDecoder.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kSetAnswer = 0x8000 + 1;  // the peer's PEER_SET_ANSWER

std::string Upper(std::string text)
{
    // The cast matters: toupper is undefined for negative char values other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Turns "\SDMMC DISK\TRIP\Trip.exe" into "Trip.exe"; a path without a backslash comes back whole.
std::string FileNameOf(const std::string& unitPath)
{
    const std::size_t slash = unitPath.find_last_of('\\');
    return slash == std::string::npos ? unitPath : unitPath.substr(slash + 1);
}

// Programs that run without a window on the screen.
bool IsBackground(const std::string& title)
{
    // Compared with window titles, not with program file names.
    static const char* const hidden[] = {"HX_Wardkeep", "WAVE_SOUND",  "TPEG_SHELL", "TPEG_PARSER",
                                         "PHONE_LINK_MANAGER", "VOICE_PROMPT", "TRIP_MAIN", "VOICE_LAUNCHER"};
    return std::find(std::begin(hidden), std::end(hidden), title) != std::end(hidden);
}

// Together with the process id this gives each test its own folder, also when several test
// processes run at once.
int g_unitNumber = 0;

}  // namespace

void HomedeckUnit::SetUp()
{
    unit = fs::path(testing::TempDir()) / ("homedeck_unit_" + std::to_string(getpid()) + "_" +
                                           std::to_string(++g_unitNumber));
    root = unit / "device";
    // A failed test leaves its folder behind, and a later process may get the same id.
    fs::remove_all(unit);
    LayOutRoot();
    unitkernel::KernelConfig config;
    config.clock = unitkernel::ClockMode::Virtual;
    config.unitRoot = root;
    config.registryFile = unit / "registry.reg";
    config.startLocalTime = startTime;
    // Both sinks write into this fixture, so the kernel must not outlive it; TearDown sees to
    // that.
    config.logSink = [this](const std::string& line) { log.push_back(line); };
    config.traceSink = [this](const std::string& line) { m_trace.push_back(line); };
    // Setting the variable to any value, even an empty one, echoes the log and the trace.
    config.echoLog = config.echoTrace = std::getenv("HOMEDECK_UNIT_ECHO") != nullptr;
    kernel = std::make_unique<unitkernel::Kernel>(config);
    devices = unitkernel::DeviceModule::install(*kernel);
    // The unit's programs are the stand-ins, whatever their device path.
    kernel->setProgramResolver(
        [this](const std::string& path, std::uint32_t& error) { return Resolve(path, error); });
}

// The devices were installed on the kernel, so they go after its shutdown but before the kernel
// itself.
void HomedeckUnit::TearDown()
{
    kernel->shutdown();
    devices.reset();
    kernel.reset();
    std::error_code ignored;
    // A failed test keeps its folder for inspection. The error code stops a failed removal from
    // throwing.
    if (!HasFailure())
        fs::remove_all(unit, ignored);
}

void HomedeckUnit::LayOutRoot()
{
    fs::create_directories(root / "DataStorage");
    fs::create_directories(root / "ResidentFlash" / "System" / "Factory");
    const char* skinFolder = std::getenv("HOMEDECK_SKIN_DIR");
    const fs::path images = root / "ResidentFlash" / "System" / "Images" / "Homedeck";
    // With HOMEDECK_SKIN_DIR set, the images come from that folder; otherwise TestSkin supplies
    // them under the same root.
    if (skinFolder != nullptr) {
        fs::create_directories(images);
        for (const fs::directory_entry& file : fs::directory_iterator(skinFolder))
            fs::copy_file(file.path(), images / file.path().filename(), fs::copy_options::overwrite_existing);
    } else {
        m_skin = std::make_unique<TestSkin>(root);
    }
    const fs::path fonts = "/usr/share/fonts/truetype/nanum";
    std::error_code ignored;
    // A host without these fonts is no error here: the copy's result goes into an error code that
    // nobody reads.
    fs::copy_file(fonts / "NanumGothic.ttf", root / "ResidentFlash" / "System" / "NanumGothic.ttf", ignored);
    fs::copy_file(fonts / "NanumBarunGothic.ttf", root / "ResidentFlash" / "System" / "Factory" / "FSD.dat", ignored);
}

// Maps a device path to the peer program. The path is compared, ignoring case, with that of each
// application type up to APP_VOICEPROMPT, and the type's window name becomes the peer's title. An
// unknown path yields nothing and error 2.
std::optional<unitkernel::ResolvedProgram> HomedeckUnit::Resolve(const std::string& unitPath, std::uint32_t& error)
{
    std::string title;
    for (unsigned type = 0; type <= APP_VOICEPROMPT && title.empty(); ++type) {
        if (Upper(AppExecutablePath(type)) == Upper(unitPath))
            title = AppWindowName(type);
    }
    if (title.empty()) {
        error = 2;  // ERROR_FILE_NOT_FOUND
        return std::nullopt;
    }
    unitkernel::ResolvedProgram program;
    program.hostExecutable = HOMEDECK_TEST_PEER;
    program.exeName = FileNameOf(unitPath);
    program.environment["PEER_TITLE"] = title;
    if (IsBackground(title))
        program.environment["PEER_HIDDEN"] = "1";
    if (title == "HX_Wardkeep") {
        // Builds a list such as "210=1,200=0" from the map as it is at the moment of the start;
        // later changes to the map alone do not reach a running peer.
        std::string answers;
        for (const auto& [item, value] : wardkeep)
            answers += (answers.empty() ? "" : ",") + std::to_string(item) + "=" + std::to_string(value);
        program.environment["PEER_ANSWERS"] = answers;
    }
    if (title == "DMB_MAIN") {
        // The same 2 that stands for DMB in the media notices 4037 and 4036.
        program.environment["PEER_MEDIA"] = "2";
        program.environment["PEER_ENDED_LPARAM"] = "1";
    }
    return program;
}

// Marks first, so that the start-up itself can be searched with Events and TimeOf. Homedeck
// settles at the current time before the clock moves by ms.
void HomedeckUnit::Boot(std::uint32_t ms)
{
    Mark();
    const auto pid = kernel->startHostProcess(HOMEDECK_PROGRAM, "Homedeck.exe", "");
    ASSERT_NE(pid, 0u) << "Homedeck did not start";
    kernel->runUntilIdle();
    Run(ms);
}

// The second call handles what the last timers have set off, so that a test sees a settled state
// when this returns.
void HomedeckUnit::Run(std::uint32_t ms)
{
    kernel->advance(ms);
    kernel->runUntilIdle();
}

// Starts the peer directly and not through Resolve, so the list of background titles does not
// apply; a caller that wants no visible window passes PEER_HIDDEN itself.
void HomedeckUnit::StartPeer(const std::string& exe, const std::string& title, std::map<std::string, std::string> env)
{
    env["PEER_TITLE"] = title;
    ASSERT_NE(kernel->startHostProcess(HOMEDECK_TEST_PEER, exe, "", env), 0u);
    kernel->runUntilIdle();
}

// The content does not matter, only that the file exists: Resolve runs the peer in place of any
// program.
void HomedeckUnit::PutFile(const std::string& relativePath)
{
    const fs::path file = root / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file).put('\n');
}

// Time of the first match since the last Mark, or -1 if there is none, which tests also use to
// state that something did not happen.
std::int64_t HomedeckUnit::TimeOf(std::initializer_list<std::string> parts) const
{
    const std::vector<TraceEvent> found = Events(parts);
    return found.empty() ? -1 : static_cast<std::int64_t>(found.front().ms);
}

// Updates the map for a Wardkeep that starts later, and posts the change to one that is already
// running.
void HomedeckUnit::SetWardkeepAnswer(unsigned item, long value)
{
    wardkeep[item] = value;
    if (const auto window = kernel->findWindow("HX_Wardkeep"))
        kernel->post("unit", window, kSetAnswer, item, value);
    kernel->runUntilIdle();
}

// Finds the number of a message by trying the range that Windows reserves for registered names,
// 0xC000 to 0xFFFF. The name must already be registered, so Homedeck has to be running; otherwise
// the test fails and 0 is returned.
std::uint32_t HomedeckUnit::Registered(const std::string& name) const
{
    for (std::uint32_t id = 0xC000; id < 0x10000; ++id) {
        if (kernel->registeredMessageName(id) == name)
            return id;
    }
    ADD_FAILURE() << "no registered message " << name;
    return 0;
}

// The message is handled before this returns, at the current virtual time. Timers it starts fire
// only in a later Run.
void HomedeckUnit::PostToFrame(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    ASSERT_TRUE(kernel->post("unit", "HX_HOMEDECK", message, wParam, lParam));
    kernel->runUntilIdle();
}

void HomedeckUnit::Broadcast(unsigned item, std::int64_t value)
{
    PostToFrame(Registered("Wardkeep_BROADCAST"), item, value);
}

void HomedeckUnit::Touch(unitkernel::TouchKind kind, int x, int y)
{
    kernel->touch(kind, x, y);
    kernel->runUntilIdle();
}

// Both touches happen at the same virtual time, as nothing advances the clock between them.
void HomedeckUnit::Tap(int x, int y)
{
    Touch(unitkernel::TouchKind::Down, x, y);
    Touch(unitkernel::TouchKind::Up, x, y);
}

// Searches breadth first: the windows in z-order come before their children, so a title used twice
// gives the less deeply nested window. Returns 0 if none matches.
unitkernel::WindowHandle HomedeckUnit::Window(const std::string& title) const
{
    std::vector<unitkernel::WindowHandle> pending = kernel->zOrder();
    while (!pending.empty()) {
        const unitkernel::WindowHandle h = pending.front();
        pending.erase(pending.begin());
        const auto info = kernel->window(h);
        if (info && info->title == title)
            return h;
        for (unitkernel::WindowHandle child : kernel->children(h))
            pending.push_back(child);
    }
    return 0;
}

bool HomedeckUnit::Enabled(const std::string& title) const
{
    const auto info = kernel->window(Window(title));
    return info && info->enabled;
}

// Trace lines start with eight digits of milliseconds and a separator: "00003000 start Trip.exe"
// gives 3000 and "start Trip.exe". Every part must occur in the text, in whatever order, and lines
// before the last Mark are skipped.
std::vector<TraceEvent> HomedeckUnit::Events(std::initializer_list<std::string> parts) const
{
    std::vector<TraceEvent> out;
    for (std::size_t i = m_mark; i < m_trace.size(); ++i) {
        const std::string& line = m_trace[i];
        const std::string text = line.size() > 9 ? line.substr(9) : line;
        bool all = true;
        for (const std::string& part : parts)
            all = all && text.find(part) != std::string::npos;
        if (all)
            out.push_back({std::stoull(line.substr(0, 8)), text});
    }
    return out;
}

std::vector<std::string> HomedeckUnit::Log() const
{
    std::vector<std::string> out;
    for (const std::string& line : log) {
        const std::size_t at = line.find("Homedeck.exe ");
        // 13 is the length of "Homedeck.exe " with its space, so the program's own text remains.
        // Mark has no effect here; the log is searched from the start of the test.
        if (at != std::string::npos)
            out.push_back(line.substr(at + 13));
    }
    return out;
}

bool HomedeckUnit::Logged(const std::string& text) const
{
    const std::vector<std::string> lines = Log();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

::testing::AssertionResult HomedeckUnit::Shows(int key, int x, int y, int frame, int frames) const
{
    const fs::path file = root / "ResidentFlash" / "System" / "Images" / "Homedeck" / ImageTable[key].fileName;
    const gfx::Surface image = gfx::BmpDecoder::decodeFile(file);
    if (image.empty())
        return ::testing::AssertionFailure() << "cannot read " << file;
    // The frames lie side by side in one bitmap, so a strip 270 pixels wide with ten frames has
    // frames of 27, and frame 7 begins at column 189.
    const int width = image.width() / frames;
    const int height = image.height();
    // Samples a grid instead of every pixel: a height of 40 gives rows 0, 8, 16, 24 and 32. The
    // minimum step of 1 keeps the loop moving for images under five pixels.
    for (int py = 0; py < height; py += std::max(1, height / 5)) {
        for (int px = 0; px < width; px += std::max(1, width / 5)) {
            const std::uint32_t want = gfx::rgbOf(image.row(py)[frame * width + px]);
            const std::uint32_t got = kernel->screenPixel(x + px, y + py);
            if (want != got)
                return ::testing::AssertionFailure() << "key " << key << " frame " << frame << ": screen ("
                                                     << x + px << ", " << y + py << ") is " << std::hex << got
                                                     << ", the image has " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Counts the pixels of a screen rectangle that differ from the image as if it were drawn with its
// corner at (x0, y0).
int HomedeckUnit::PixelsUnlike(int key, int x0, int y0, int left, int top, int right, int bottom) const
{
    const fs::path file = root / "ResidentFlash" / "System" / "Images" / "Homedeck" / ImageTable[key].fileName;
    const gfx::Surface image = gfx::BmpDecoder::decodeFile(file);
    int unlike = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int ix = x - x0, iy = y - y0;
            // Points outside the image count as unlike, and testing them first keeps the row
            // access within bounds.
            if (ix < 0 || iy < 0 || ix >= image.width() || iy >= image.height() ||
                gfx::rgbOf(image.row(iy)[ix]) != kernel->screenPixel(x, y))
                ++unlike;
        }
    }
    return unlike;
}

// Counts lines and not occurrences: a line holding the text twice counts once.
int HomedeckUnit::LogCount(const std::string& text) const
{
    const std::vector<std::string> lines = Log();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

fs::path HomedeckUnit::Screenshot(const std::string& name) const
{
    const char* folder = std::getenv("HOMEDECK_SHOTS");
    // By default the pictures go beside the test's own folder, so TearDown does not remove them.
    const fs::path shots = folder != nullptr ? fs::path(folder) : fs::path(testing::TempDir()) / "homedeck_shots";
    fs::create_directories(shots);
    const fs::path file = shots / (name + ".png");
    std::string error;
    EXPECT_TRUE(kernel->writeScreenshot(file, &error)) << error;
    return file;
}
