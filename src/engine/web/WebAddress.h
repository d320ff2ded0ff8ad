// WebAddress: an address checked before any request goes out — https anywhere, plain http only to
// this machine's loopback (127.0.0.0/8, ::1, "localhost") — and the form of it a log line may show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bopper {

struct WebAddress {
    std::string scheme;  // "https" or "http", lower case
    std::string host;    // as written, IPv6 in brackets
    bool secure = false;    // https
    bool loopback = false;  // the host is this machine

    // The address when it may be fetched; otherwise nothing, with the reason in `why` (which, like
    // every message here, never quotes the query).
    static std::optional<WebAddress> Check(std::string_view url, std::string& why);
    // Scheme, host, port and path, without user, query or fragment: what logs may show of `url`.
    // "<address>" when it does not even parse.
    static std::string ForLog(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace bopper
