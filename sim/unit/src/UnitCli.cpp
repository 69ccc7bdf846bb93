/*
 * Carries a `unit` command from raw arguments to an exit status. `run` parses them against one
 * table of options, answers requests for help and passes the line to the method of its command.
 * Except for `help`, that method first has `checkShape` refuse foreign options and a wrong number
 * of arguments, then checks the values, and where an existing unit is needed it looks at the root
 * last before calling the backend. Problems go to `err_`, and a refused command line yields status
 * 2. `init` needs no backend: it lays out the unit and describes the result.
 */
#include "unitcli/UnitCli.h"

#include "devices/RegistryFile.h"
#include "layout/RegistrySeed.h"
#include "layout/RootLock.h"
#include "scenario/NumberText.h"
#include "scenario/ScenarioParser.h"
#include "unitcli/ScenarioLimitText.h"
#include "unitcli/TestCommandLine.h"
#include "unitcli/UsageText.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace sim {

namespace {

// One table serves all commands, because the line is parsed before its command is known;
// `checkShape` narrows it afterwards. `true` marks an option that takes a value. A new option
// needs an entry here, a larger array size, and its name in the list of each command that accepts
// it. `--help` has no entry because the parser handles it before it looks in the table.
constexpr std::array<CommandLine::Option, 24> allOptions = {{
    {"model", true},
    {"bind", true},
    {"allow-host", true},
    {"card", false},
    {"no-card", false},
    {"phonelink", false},
    {"no-phonelink", false},
    {"port", true},
    {"in-place", false},
    {"trace", true},
    {"log", true},
    {"shots", true},
    {"wait", true},
    {"turn-limit", true},
    {"result", true},
    {"scenario-limit", true},
    {"jobs", true},
    {"junit", true},
    {"shard", true},
    {"root", true},
    {"keep-going", false},
    {"fail-fast", false},
    {"filter", true},
    {"update-golden", false},
}};

// These lists are what `checkShape` accepts for each command. A name must be in `allOptions` too,
// or the parser refuses it as unknown before the list is consulted. `ctl` takes no options and so
// has no list.
constexpr std::array<std::string_view, 5> initOptions = {"model", "card", "no-card", "phonelink", "no-phonelink"};
constexpr std::array<std::string_view, 5> runOptions = {"port", "bind", "allow-host", "trace", "shots"};
constexpr std::array<std::string_view, 8> scriptOptions = {"in-place", "trace",  "log",            "shots",
                                                          "turn-limit", "result", "scenario-limit", "update-golden"};
constexpr std::array<std::string_view, 11> testOptions = {"jobs", "junit", "shard", "root", "shots", "keep-going",
                                                          "fail-fast", "filter", "update-golden", "scenario-limit",
                                                          "turn-limit"};
constexpr std::array<std::string_view, 1> shotOptions = {"wait"};

// Both bounds are included. Text that is no integer and a number out of range both give nothing,
// so the caller's one message has to cover both.
std::optional<std::int64_t> numberIn(const std::string& text, std::int64_t min, std::int64_t max)
{
    const auto value = NumberText::parseInteger(text);
    if (!value || *value < min || *value > max) {
        return std::nullopt;
    }
    return value;
}

// "a,b , c" -> {"a", "b", "c"}
std::vector<std::string> hostNames(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, comma - start);
        // In a piece of blanks only, the search finds nothing and this erases the whole string.
        // The next line then erases from position 0 (npos + 1 wraps to 0), which an empty string
        // allows.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (!name.empty()) {
            names.push_back(name);
        }
        start = comma + 1;
    }
    return names;
}

// A file the command will write: its folder must exist.
std::string outputProblem(const fs::path& file)
{
    // An empty result means that no problem was found. Nothing is created or opened here; `ec`
    // keeps the queries from throwing, and a folder that cannot be examined counts as missing. For
    // a bare "trace.txt" the current folder is checked.
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        return "the folder " + folder.string() + " does not exist";
    }
    if (fs::is_directory(file, ec)) {
        return file.string() + " is a folder";
    }
    return {};
}

}  // namespace

// The streams are kept by reference and the backend as a plain pointer, so they must outlive this
// object.
UnitCli::UnitCli(std::ostream& out, std::ostream& err, SkinWriter skin, UnitBackend* backend)
    : out_(out), err_(err), skin_(std::move(skin)), backend_(backend)
{
}

// Returns the status so that callers can end with `return usageError(...)`. An empty command is
// for problems not tied to a known command: the text is then "unit: ..." with a pointer to `unit
// --help`, instead of "unit run: ..." and `unit run --help`.
int UnitCli::usageError(const std::string& command, const std::string& message)
{
    err_ << "unit" << (command.empty() ? "" : " " + command) << ": " << message << "\n";
    err_ << "(see `unit " << (command.empty() ? "" : command + " ") << "--help`)\n";
    return exitCannotRun;
}

int UnitCli::notAvailable(const std::string& command)
{
    err_ << "unit " << command << ": not available yet: this build of the simulator cannot run a unit "
         << "(the unit kernel is not wired into the `unit` command yet)\n";
    return exitCannotRun;
}

// Prints the reason itself, so on false the callers only return `exitCannotRun`. The parser keeps
// flags and options with values apart, hence the two loops. Stops at the first problem.
bool UnitCli::checkShape(const ParsedCommandLine& line, std::span<const std::string_view> options,
                         std::size_t minArguments, std::size_t maxArguments)
{
    const auto allowed = [&](const std::string& name) {
        for (const std::string_view option : options) {
            if (option == name) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& flag : line.flags) {
        if (!allowed(flag)) {
            usageError(line.command, "--" + flag + " is no option of unit " + line.command);
            return false;
        }
    }
    for (const auto& [name, value] : line.values) {
        if (!allowed(name)) {
            usageError(line.command, "--" + name + " is no option of unit " + line.command);
            return false;
        }
    }
    if (line.arguments.size() < minArguments) {
        usageError(line.command, line.arguments.empty() ? "which unit root? (give ROOT)" : "too few arguments");
        return false;
    }
    if (line.arguments.size() > maxArguments) {
        // The count exceeds the maximum here, so this index exists and names the first surplus
        // argument: with a maximum of 1 it is `arguments[1]`.
        usageError(line.command, "unexpected argument \"" + line.arguments[maxArguments] + "\"");
        return false;
    }
    return true;
}

bool UnitCli::checkRoot(const std::string& command, const UnitRoot& root, bool mustBeIdle)
{
    const RootCheck check = root.check();
    for (const std::string& warning : check.warnings) {
        err_ << "unit " << command << ": warning: " << warning << "\n";
    }
    for (const std::string& error : check.errors) {
        err_ << "unit " << command << ": " << error << "\n";
    }
    if (!check.ok()) {
        return false;
    }
    // `run`, `shot` and an in-place `script` ask for this, as they work on the root itself. `test`
    // and `ctl` do not, so a busy root does not stop them here.
    if (mustBeIdle) {
        std::string error;
        if (!RootLock::acquire(root.lockFile(), "unit " + command, error)) {
            err_ << "unit " << command << ": " << root.root().string() << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

void UnitCli::describeUnit(const UnitRoot& root, bool created)
{
    unit::Registry registry;
    // The settings are read back from the root instead of being taken from the options, so the
    // output also covers what the command line left open.
    unit::RegistryFile::Load(root.registryFile(), registry);
    const std::optional<std::string> model = RegistrySeed::model(registry);
    out_ << (created ? "laid out a new unit in " + root.root().string() : "laid out the unit in " + root.root().string() + " again")
         << "\n";
    out_ << "  model " << model.value_or("(none)") << ", phone link "
         << (RegistrySeed::phoneLinkInstalled(registry) ? "installed" : "not installed") << ", SD card "
         << (root.isCardIn(unit::CardSlot::SdCard) ? "in" : "out") << ", USB disk "
         << (root.isCardIn(unit::CardSlot::UsbDisk) ? "in" : "out") << "\n";
}

int UnitCli::init(const ParsedCommandLine& line)
{
    if (!checkShape(line, initOptions, 1, 1)) {
        return exitCannotRun;
    }
    if (line.has("card") && line.has("no-card")) {
        return usageError("init", "--card and --no-card contradict each other");
    }
    if (line.has("phonelink") && line.has("no-phonelink")) {
        return usageError("init", "--phonelink and --no-phonelink contradict each other");
    }
    InitOptions options;
    options.model = line.value("model");
    // Assigned only when one of the two flags is given; otherwise the default of `InitOptions`
    // stands. With `--no-card` the right side is false.
    if (line.has("card") || line.has("no-card")) {
        options.cardIn = line.has("card");
    }
    if (line.has("phonelink") || line.has("no-phonelink")) {
        options.phoneLink = line.has("phonelink");
    }
    const fs::path root = line.arguments[0];
    const InitReport report = UnitInit(options, skin_).run(root);
    for (const std::string& note : report.notes) {
        out_ << "unit init: " << note << "\n";
    }
    if (!report.ok) {
        err_ << "unit init: " << report.error << "\n";
        // Refused before it changed anything (a root that is no unit, a busy root, a missing
        // font): it could not run. Stopped half-way: it failed.
        return report.started ? exitFailed : exitCannotRun;
    }
    describeUnit(UnitRoot(root), report.created);
    return exitOk;
}

int UnitCli::runUnit(const ParsedCommandLine& line)
{
    if (!checkShape(line, runOptions, 1, 1)) {
        return exitCannotRun;
    }
    RunRequest request;
    if (const auto port = line.value("port")) {
        // Port 0 is refused, and the upper bound fits the 16-bit field, so the cast below loses
        // nothing.
        const auto number = numberIn(*port, 1, 65535);
        if (!number) {
            return usageError("run", "--port must be a port number in 1..65535, not \"" + *port + "\"");
        }
        request.port = static_cast<std::uint16_t>(*number);
    }
    if (const auto bind = line.value("bind")) {
        if (bind->empty()) {
            return usageError("run", "--bind needs an address, e.g. 127.0.0.1 or 0.0.0.0");
        }
        request.bindAddress = *bind;
    }
    if (const auto trace = line.value("trace")) {
        const std::string problem = *trace == "-" ? std::string() : outputProblem(*trace);
        if (!problem.empty()) {
            return usageError("run", "--trace: " + problem);
        }
        request.traceFile = fs::path(*trace);
    }
    if (const auto hosts = line.value("allow-host")) {
        request.allowedHosts = hostNames(*hosts);
        if (request.allowedHosts.empty()) {
            return usageError("run", "--allow-host needs host names, e.g. --allow-host bench.local,bench");
        }
    }
    if (const auto shots = line.value("shots")) {
        std::error_code ec;
        // The folder must exist already; `script` and `test` pass theirs on without this check.
        if (shots->empty() || !fs::is_directory(*shots, ec)) {
            return usageError("run", "--shots: the folder \"" + *shots + "\" does not exist");
        }
        request.shotsFolder = fs::path(*shots);
    }
    const UnitRoot root(line.arguments[0]);
    if (!checkRoot("run", root, true)) {
        return exitCannotRun;
    }
    // A missing backend is reported only after the checks, so a wrong command line or root is
    // refused in the same way with or without one.
    return backend_ ? backend_->run(root, request, out_, err_) : notAvailable("run");
}

int UnitCli::script(const ParsedCommandLine& line)
{
    if (!checkShape(line, scriptOptions, 2, SIZE_MAX)) {
        return exitCannotRun;
    }
    ScriptRequest request;
    request.inPlace = line.has("in-place");
    request.updateGolden = line.has("update-golden");
    // Both files obey the same rule; the name picks the field. In contrast to `run`, "-" is not
    // exempt here and is checked like a file name.
    for (const char* name : {"trace", "log"}) {
        if (const auto file = line.value(name)) {
            const std::string problem = outputProblem(*file);
            if (!problem.empty()) {
                return usageError("script", "--" + std::string(name) + ": " + problem);
            }
            (std::string(name) == "trace" ? request.traceFile : request.logFile) = fs::path(*file);
        }
    }
    if (const auto shots = line.value("shots")) {
        request.shotsFolder = fs::path(*shots);
    }
    if (const auto limit = line.value("turn-limit")) {
        const auto number = numberIn(*limit, 0, 3600 * 1000);
        if (!number) {
            return usageError("script", "--turn-limit must be a number of milliseconds up to an hour, not \"" + *limit + "\"");
        }
        request.turnLimitMs = static_cast<int>(*number);
    }
    if (const auto result = line.value("result")) {
        const std::string problem = outputProblem(*result);
        if (!problem.empty()) {
            return usageError("script", "--result: " + problem);
        }
        request.resultFile = fs::path(*result);
    }
    if (const auto limit = line.value("scenario-limit")) {
        std::string error;
        const auto limits = ScenarioLimitText::parse(*limit, error);
        if (!limits) {
            return usageError("script", error);
        }
        request.unitLimitMs = limits->unitMs;
        request.wallLimitMs = limits->wallMs;
    }
    // The loop goes on after a bad file so that the errors of all the scenarios appear in one run.
    // Once false, `readable` stays false and the request is not handed on.
    bool readable = true;
    for (std::size_t i = 1; i < line.arguments.size(); ++i) {
        ScenarioParseResult parsed = ScenarioParser::parseFile(line.arguments[i]);
        for (const ScenarioError& error : parsed.errors) {
            err_ << error.format() << "\n";
        }
        readable = readable && parsed.ok();
        request.scenarios.push_back(std::move(parsed.scenario));
    }
    if (!readable) {
        return exitCannotRun;
    }
    const UnitRoot root(line.arguments[0]);
    // Only an in-place run works on the root itself; otherwise each scenario gets a copy, so the
    // root need not be idle.
    if (!checkRoot("script", root, request.inPlace)) {
        return exitCannotRun;
    }
    return backend_ ? backend_->script(root, request, out_, err_) : notAvailable("script");
}

int UnitCli::test(const ParsedCommandLine& line)
{
    // There is no minimum here, because `TestCommandLine::read` has its own message for missing
    // paths; `checkShape` would ask for a ROOT, which this command takes as an option.
    if (!checkShape(line, testOptions, 0, SIZE_MAX)) {
        return exitCannotRun;
    }
    std::string error;
    std::optional<TestRequest> request = TestCommandLine::read(line, error);
    if (!request) {
        return usageError("test", error);
    }
    if (request->root && !checkRoot("test", UnitRoot(*request->root), false)) {
        return exitCannotRun;
    }
    request->skin = skin_;
    return backend_ ? backend_->test(*request, out_, err_) : notAvailable("test");
}

int UnitCli::shot(const ParsedCommandLine& line)
{
    if (!checkShape(line, shotOptions, 2, 2)) {
        return exitCannotRun;
    }
    ShotRequest request;
    request.output = line.arguments[1];
    if (const auto wait = line.value("wait")) {
        // The upper bound is the largest value of the 32-bit field, 4294967295. Without `--wait`
        // the default of 6000 stays.
        const auto number = numberIn(*wait, 0, 0xFFFFFFFFLL);
        if (!number) {
            return usageError("shot", "--wait must be a number of milliseconds, not \"" + *wait + "\"");
        }
        request.waitMs = static_cast<std::uint32_t>(*number);
    }
    const std::string problem = outputProblem(request.output);
    if (!problem.empty()) {
        return usageError("shot", problem);
    }
    const UnitRoot root(line.arguments[0]);
    if (!checkRoot("shot", root, true)) {
        return exitCannotRun;
    }
    return backend_ ? backend_->shot(root, request, out_, err_) : notAvailable("shot");
}

int UnitCli::ctl(const ParsedCommandLine& line)
{
    if (!checkShape(line, {}, 2, SIZE_MAX)) {
        return exitCannotRun;
    }
    std::string text;
    for (std::size_t i = 1; i < line.arguments.size(); ++i) {
        // Single spaces join the words after ROOT into one line again: "a" and "b" give "a b".
        text += (i > 1 ? " " : "") + line.arguments[i];
    }
    // The line is read as a line after `boot`: a running command or a check.
    const ScenarioParseResult parsed = ScenarioParser::parse("boot\n" + text + "\n", "ctl");
    // Two commands are expected, `boot` at index 0 and the typed one at index 1; another count
    // means that not exactly one command was typed. `front()` relies on a failed parse listing at
    // least one error.
    if (!parsed.ok() || parsed.scenario.commands.size() != 2) {
        const std::string why = parsed.ok() ? "give one command" : parsed.errors.front().message;
        return usageError("ctl", "cannot read \"" + text + "\": " + why);
    }
    const UnitRoot root(line.arguments[0]);
    if (!checkRoot("ctl", root, false)) {
        return exitCannotRun;
    }
    const CtlRequest request{text, parsed.scenario.commands[1]};
    return backend_ ? backend_->ctl(root, request, out_, err_) : notAvailable("ctl");
}

// Help that was asked for goes to `out_` with status 0. Only the first argument is looked up.
int UnitCli::help(const ParsedCommandLine& line)
{
    if (line.arguments.empty()) {
        out_ << UsageText::overview();
        return exitOk;
    }
    const auto text = UsageText::forCommand(line.arguments[0]);
    if (!text) {
        return usageError("help", "no such command: " + line.arguments[0]);
    }
    out_ << *text;
    return exitOk;
}

int UnitCli::run(std::span<const std::string> args)
{
    std::string error;
    const std::optional<ParsedCommandLine> line = CommandLine::parse(args, allOptions, error);
    if (!line) {
        return usageError("", error);
    }
    // Without a command the same overview is printed either way, but only a request for help
    // counts as success; otherwise it goes to `err_` with status 2.
    if (line->command.empty()) {
        if (line->help) {
            out_ << UsageText::overview();
            return exitOk;
        }
        err_ << UsageText::overview();
        return exitCannotRun;
    }
    // This comes before the dispatch, so `unit run --help` works without a ROOT and the command
    // itself does not run.
    if (line->help) {
        const auto text = UsageText::forCommand(line->command);
        if (!text) {
            return usageError("", "no such command: " + line->command);
        }
        out_ << *text;
        return exitOk;
    }
    if (line->command == "init") {
        return init(*line);
    }
    if (line->command == "run") {
        return runUnit(*line);
    }
    if (line->command == "script") {
        return script(*line);
    }
    if (line->command == "shot") {
        return shot(*line);
    }
    if (line->command == "test") {
        return test(*line);
    }
    if (line->command == "ctl") {
        return ctl(*line);
    }
    if (line->command == "help") {
        return help(*line);
    }
    return usageError("", "no such command: " + line->command);
}

}  // namespace sim
