// WebAddress: parsing by libcurl's own URL parser, so the address checked is the address fetched.
#include "engine/web/WebAddress.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace bopper {
namespace {

// Parses address text with curl's URL API and decides whether it may be fetched. Check and ForLog
// both go through ParseUrl, which yields an owned handle or null, and read single components from
// it with Part. Check combines the lower-cased scheme with the loopback test to accept or refuse,
// while ForLog joins only scheme, host, port and path. Nothing is kept between calls, so their
// order does not matter.
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // A component the address does not contain, such as a port that was not written, comes back as
    // an empty string.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

Url ParseUrl(std::string_view text) {
    // Embedded NULs would make the checked text differ from the fetched one.
    if (text.find('\0') != std::string_view::npos) return nullptr;
    Url url(curl_url());
    if (!url) return nullptr;
    // curl needs a terminated string, which a string_view does not promise. With flags 0, text
    // without a scheme is rejected rather than completed by a guess.
    const std::string owned(text);
    if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

}  // namespace

// Judges the text alone and resolves nothing, so a name that merely points at loopback does not
// count.
bool WebAddress::IsLoopbackHost(std::string_view host) {
    const std::string h = Lower(std::string(host));
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

std::optional<WebAddress> WebAddress::Check(std::string_view url, std::string& why) {
    Url parsed = ParseUrl(url);
    if (!parsed) {
        why = "not a web address";
        return std::nullopt;
    }
    WebAddress address;
    address.scheme = Lower(Part(parsed.get(), CURLUPART_SCHEME));
    address.host = Part(parsed.get(), CURLUPART_HOST);
    if (address.host.empty()) {
        why = "the address names no host";
        return std::nullopt;
    }
    address.secure = address.scheme == "https";
    address.loopback = IsLoopbackHost(address.host);
    if (!address.secure && !(address.scheme == "http" && address.loopback)) {
        why = address.scheme == "http" ? "plain http is only allowed to this machine's loopback; use https"
                                       : "only https addresses are fetched";
        return std::nullopt;
    }
    return address;
}

std::string WebAddress::ForLog(std::string_view url) {
    Url parsed = ParseUrl(url);
    if (!parsed) return "<address>";
    std::string out = Lower(Part(parsed.get(), CURLUPART_SCHEME)) + "://" + Part(parsed.get(), CURLUPART_HOST);
    const std::string port = Part(parsed.get(), CURLUPART_PORT);
    if (!port.empty()) out += ":" + port;
    out += Part(parsed.get(), CURLUPART_PATH);
    return out;
}

}  // namespace bopper
