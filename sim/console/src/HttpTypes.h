// The HTTP message types the console's server uses throughout.
#pragma once

#include <boost/beast/http.hpp>

#include <string_view>

namespace unitconsole {

namespace http = boost::beast::http;
using HttpRequest = http::request<http::string_body>;
using HttpResponse = http::response<http::string_body>;

// Beast of Boost 1.74 speaks boost::string_view; the console's own code speaks std.
inline std::string_view toStd(boost::beast::string_view text) { return {text.data(), text.size()}; }
inline boost::beast::string_view toBeast(std::string_view text) { return {text.data(), text.size()}; }

}  // namespace unitconsole
