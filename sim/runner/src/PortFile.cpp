/*
 * Publishes where a unit's console listens as one "HOST PORT" line in a file found from the unit
 * root, and reads it back for a client. The reader checks the fields it uses, so a damaged file
 * gives an error text rather than a wrong address.
 */
#include "runner/PortFile.h"

#include "scenario/NumberText.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace sim {

std::string PortFile::connectHost(const std::string& bind)
{
    // A wildcard address means every interface and is no destination, so a client gets the
    // loopback address of the same family instead.
    if (bind.empty() || bind == "0.0.0.0") {
        return "127.0.0.1";
    }
    if (bind == "::") {
        return "::1";
    }
    return bind;
}

bool PortFile::write(const std::filesystem::path& root, const ConsoleAddress& address, std::string& error)
{
    const std::filesystem::path file = of(root);
    // The line goes to a sibling file that is then renamed over the real one, so a reader finds
    // the old content or the whole new line, not a half-written one.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << address.host << " " << address.port << "\n";
        if (!out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<ConsoleAddress> PortFile::read(const std::filesystem::path& root, std::string& error)
{
    std::ifstream in(of(root));
    if (!in) {
        error = "no unit is serving its console on " + root.string() + " (there is no " + of(root).string() + ")";
        return std::nullopt;
    }
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line);
    ConsoleAddress address;
    std::string port;
    fields >> address.host >> port;
    const auto number = NumberText::parseInteger(port);
    // The range check comes before the cast to 16 bits, where 65536 would wrap to 0.
    if (address.host.empty() || !number || *number < 1 || *number > 65535) {
        error = of(root).string() + " is damaged (expected \"HOST PORT\", found \"" + line + "\")";
        return std::nullopt;
    }
    address.port = static_cast<std::uint16_t>(*number);
    return address;
}

void PortFile::remove(const std::filesystem::path& root)
{
    std::error_code ec;
    std::filesystem::remove(of(root), ec);
}

}  // namespace sim
