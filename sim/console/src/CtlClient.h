// A small HTTP client for the console's /api/line, used by RunCtl.
#pragma once

#include <chrono>
#include <string>

namespace unitconsole {

class CtlClient {
public:
    static constexpr std::chrono::seconds kConnectTimeout{5};
    static constexpr std::chrono::seconds kSendTimeout{10};

    struct Answer {
        bool reached = false;  // a unit console answered
        std::string status;    // "ok", "failed", "invalid", "error", "http" (a refusal)
        std::string result;    // the number, or empty
        std::string message;
    };

    // `token`: the console's access token, sent as `Authorization: token ...` (none when empty).
    CtlClient(std::string host, int port, std::string token = {})
        : m_host(std::move(host)), m_port(port), m_token(std::move(token))
    {
    }

    // Waits as long as the line takes: a `wait 60000` answers after a minute.
    Answer runLine(const std::string& line) const;

private:
    // The answer's JSON read into `answer`; false when it is not the console's.
    static bool readAnswer(const std::string& json, Answer& answer);

    std::string m_host;
    int m_port;
    std::string m_token;
};

}  // namespace unitconsole
