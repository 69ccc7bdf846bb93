// The client side of `unit ctl ROOT LINE`: sends one scenario line to the console of a running
// unit (POST /api/line) and prints what became of it.
//
// Exit codes, as the other `unit` commands use them: 0 the line ran (and its check held), 1 a
// check did not hold, 2 it could not run (the line cannot be read, cannot run now, or no unit
// console answered there).
// Printed: on success the result of a `send`/`copydata` if there is one, else the message, else
// "ok" (stdout); otherwise "failed: ...", "error: ..." or "invalid line: ..." (stderr).
#pragma once

#include <iosfwd>
#include <string>

namespace unitconsole {

// `token`: the console's access token (`unit run` keeps it in ROOT/unit.token); a console
// refuses a line without it, which is printed as "error: ..." with exit 2.
int RunCtl(const std::string& host, int port, const std::string& line, const std::string& token);
int RunCtl(const std::string& host, int port, const std::string& line, const std::string& token, std::ostream& out,
           std::ostream& err);
// Without a token, as before the token was needed: the console answers 403, printed as above.
int RunCtl(const std::string& host, int port, const std::string& line);
int RunCtl(const std::string& host, int port, const std::string& line, std::ostream& out, std::ostream& err);

}  // namespace unitconsole
