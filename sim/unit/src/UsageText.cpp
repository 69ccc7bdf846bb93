/*
 * Keeps the help pages of the `unit` command as fixed raw string literals and hands them out as
 * views. The general page comes from one call; a page for one command is looked up by its exact
 * name, and an unknown name gives an empty optional, so the caller chooses what to print. Nothing
 * is built at run time and no state changes, so calls may come in any order. The views point at
 * literals that live as long as the program, so a caller may keep them without copying.
 */
#include "unitcli/UsageText.h"

namespace sim {

namespace {

// The raw literal is printed as typed, so its line breaks, indents and backticks are part of the
// output. It starts right after the opening bracket so that no blank line comes first, and it ends
// with a newline. A closing bracket directly followed by a double quote would end the literal
// early. The synopses here are repeated in the pages below with no link between them, so a changed
// option has to be edited in both places.
constexpr std::string_view overviewText = R"(unit - the simulated head unit

usage:
  unit init ROOT [--model NAME] [--card | --no-card] [--phonelink | --no-phonelink]
  unit run ROOT [--port N] [--bind ADDR] [--allow-host NAMES] [--trace FILE] [--shots DIR]
  unit script ROOT FILE... [--in-place] [--trace FILE] [--log FILE] [--shots DIR] [--turn-limit MS]
              [--scenario-limit unit=D,wall=D] [--update-golden]
  unit test PATH... [-j N] [--junit FILE] [--shard K/N] [--root ROOT] [--shots DIR]
            [--keep-going | --fail-fast] [--filter GLOB] [--update-golden]
            [--scenario-limit unit=D,wall=D] [--turn-limit MS]
  unit shot ROOT OUT.png [--wait MS]
  unit ctl ROOT LINE...
  unit help [COMMAND]

Options may stand before or after the other arguments; `unit COMMAND --help` tells more.

exit status: 0 done; 1 it ran but failed (a check did not hold, the layout could not be
completed); 2 it could not run (bad arguments, an unreadable scenario, a missing, damaged or
busy unit root, a missing dependency).
)";

// A raw literal is needed for the device paths: in an ordinary one the backslash in "\SDMMC DISK"
// or \DataStorage would start an escape sequence. The defaults named here, such as the model
// WE900QL, are plain text and do not follow the values the program uses.
constexpr std::string_view initText = R"(usage: unit init ROOT [--model NAME] [--card | --no-card] [--phonelink | --no-phonelink]

Lays out a complete unit in the folder ROOT (a new or empty folder):
  ROOT/unit.conf     the unit configuration: boot program, GPS port, boot-loader version,
                     SD write protection, clock at power-on
  ROOT/registry.reg  the registry: model name, phone link, GPS port
  ROOT/device/       the device tree: the unit's "\" (programs, fonts, skin, \DataStorage ...)
  ROOT/cards/sd/     the SD card image, reached as "\SDMMC DISK" while the card is in
  ROOT/cards/usb/    the USB disk image, reached as "\USB DISK" while the disk is in

A new unit: model WE900QL, phone link installed, SD card in, USB disk out, and no settings
files, so the programs start from their own defaults.

Run again on a unit, it refreshes the programs, the skin and the fonts and repairs missing
folders, but keeps \DataStorage, the registry and the configuration; only the options given
change the model, the phone link or the SD card.

  --model NAME      the registry's ModelName
  --card            insert the SD card
  --no-card         remove the SD card (its image stays in ROOT/cards/sd)
  --phonelink       install the phone link (\SOFTWARE\XLK and its programs)
  --no-phonelink    remove the phone link
)";

constexpr std::string_view runText = R"(usage: unit run ROOT [--port N] [--bind ADDR] [--allow-host NAMES] [--trace FILE] [--shots DIR]

Boots the unit laid out in ROOT on the real clock and serves its console at
http://ADDR:N/ until Ctrl-C (SIGINT) or SIGTERM, which turn the unit off cleanly. The console
takes requests only with the access token made for this run: it prints the address with it
(http://ADDR:N/?token=...) and keeps it in ROOT/unit.token, which only you can read.

  --port N       the console's port (default 8800)
  --bind ADDR    the address to listen on (default 127.0.0.1, the loopback only); beyond it
                 the token travels unencrypted
  --allow-host NAMES
                 host names (comma-separated) the console answers to besides localhost and IP
                 addresses, e.g. the machine's name when it listens on 0.0.0.0
  --trace FILE   write the trace as it happens ("-": standard output)
  --shots DIR    where `screenshot NAME` writes NAME.png (without it, the line is an error)
)";

// The two limits measure different clocks: unit time is the simulated clock, wall time the real
// one. By the form given here, `unit=10min,wall=90s` ends a scenario at whichever comes first.
// --result is described here but left out of the general page, as it serves `unit test`.
constexpr std::string_view scriptText = R"(usage: unit script ROOT FILE... [--in-place] [--trace FILE] [--log FILE] [--shots DIR]
                   [--turn-limit MS] [--scenario-limit unit=D,wall=D] [--result FILE]
                   [--update-golden]

Runs scenario files on the virtual clock, each on a fresh copy of ROOT unless --in-place.
Prints each failing check with its file and line; exits 0 when every check held, 1 otherwise,
2 for an unreadable scenario (with the line and what was expected).

  --in-place     run on ROOT itself
  --trace FILE   write the whole trace
  --log FILE     write the debug log
  --shots DIR    where `screenshot NAME` writes NAME.png
  --turn-limit MS
                 stop the scenario with an error naming the program when one keeps the
                 turn MS ms of wall time without calling the kernel (default 5000; 0: never)
  --scenario-limit unit=D,wall=D
                 stop a scenario that takes more unit time or runs longer on the wall clock
                 (D: a whole number with ms, s, min or h; 0: none; default: no limit)
  --result FILE  also write each scenario's result for `unit test` to read
  --update-golden
                 each `expect screen` whose golden PNG is missing or does not match writes it
                 anew from the screen (the check then holds) and prints "golden updated: PATH"

A failing `expect screen` writes NAME.actual.png and NAME.diff.png beside the --trace file
(without one into the --shots folder, else the current folder).
)";

// Dealing out in turn means that with --shard 2/3 and seven scenarios in path order, the second
// and the fifth run. The scenario limits have defaults here (1h and 300s) while `unit script` has
// none, so the two pages differ on purpose in that line. The text for --turn-limit points to the
// `unit script` page, where its default of 5000 is stated.
constexpr std::string_view testText = R"(usage: unit test PATH... [-j N] [--junit FILE] [--shard K/N] [--root ROOT] [--shots DIR]
                 [--keep-going | --fail-fast] [--filter GLOB] [--update-golden]
                 [--scenario-limit unit=D,wall=D] [--turn-limit MS]

Runs a suite of scenarios on the virtual clock. A PATH is a scenario file or a folder,
searched through all its subfolders for *.scn. Each scenario runs in a `unit script`
process of its own on its own copy of a fresh unit root, up to N at once, so one that
crashes or hangs does not stop the others. One line per scenario as it ends:

  ok   PATH (N checks held, S s unit time, S s wall time)
  FAIL PATH (N of M checks held, K lines failed, ...)   and below it the failing lines
                                                        with the trace since the mark
  FAIL PATH (unreadable: FILE:LINE: what was expected)

and at the end "N passed, N failed" (", N skipped" when some were filtered out or not
run). Exit status: 0 none failed; 1 one failed; 2 the only ones that did not pass could not
be read or run, or the command itself could not run.

  -j N, --jobs N   scenarios at once (default: one per CPU this command may use)
  --junit FILE     write a JUnit XML report: a testsuite per folder, a testcase per scenario
  --shard K/N      run the K-th of N shards: the scenarios in their fixed order (by path
                   relative to the PATH given, byte by byte) dealt out in turn, so every
                   scenario is in exactly one shard, the same on every machine
  --root ROOT      copy this unit root for each scenario (default: one laid out as
                   `unit init` lays out a new unit)
  --shots DIR      keep every scenario's trace.txt, log.txt, output.txt and shots/ in
                   DIR/PATH-without-.scn/ (default: only the ones that did not pass, in
                   ./unit-test-output/)
  --keep-going     run every scenario whatever fails (the default)
  --fail-fast      start no scenario after the first failure (the rest are skipped)
  --filter GLOB[,GLOB...]
                   run only the scenarios whose relative path or path matches one of the
                   patterns (* ? [...]; * matches "/" too); the others are skipped
  --update-golden  write the golden pictures of `expect screen` anew (passed to each run)
  --scenario-limit unit=D,wall=D
                   stop a scenario after D of unit time or of wall time, naming the program
                   that held the turn (default unit=1h,wall=300s; D in ms, s, min or h)
  --turn-limit MS  as for `unit script`
)";

// The wait is in unit time on the virtual clock, so 6000 does not mean six real seconds.
constexpr std::string_view shotText = R"(usage: unit shot ROOT OUT.png [--wait MS]

Boots the unit on the virtual clock, lets MS ms of unit time pass (default 6000) and writes
the screen to OUT.png.
)";

// The token file named here is the one the `unit run` page describes, so the two pages must agree
// on its name.
constexpr std::string_view ctlText = R"(usage: unit ctl ROOT LINE...

Sends one scenario line (for example: tap 459 355) to the unit running on ROOT, with the
console's access token from ROOT/unit.token.
)";

// This page is a synopsis alone; the list of commands stands in the general page.
constexpr std::string_view helpText = R"(usage: unit help [COMMAND]
)";

}  // namespace

// The caller gets a view, not a copy, and has nothing to free.
std::string_view UsageText::overview()
{
    return overviewText;
}

// Names are compared by content and by case, so "init" finds its page while "Init", "--help" and
// an empty name find none. The names are distinct, so the order of the tests does not matter. A
// new command needs its own text and a branch here, and a line in the general page.
std::optional<std::string_view> UsageText::forCommand(std::string_view command)
{
    if (command == "init") {
        return initText;
    }
    if (command == "run") {
        return runText;
    }
    if (command == "script") {
        return scriptText;
    }
    if (command == "shot") {
        return shotText;
    }
    if (command == "test") {
        return testText;
    }
    if (command == "ctl") {
        return ctlText;
    }
    if (command == "help") {
        return helpText;
    }
    // An empty optional keeps an unknown command apart from a known one, which an empty text would
    // not do as clearly.
    return std::nullopt;
}

}  // namespace sim
