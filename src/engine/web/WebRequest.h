// WebRequest: what one request sends — method, address, headers, and a body that is raw bytes, an
// url-encoded form or a multipart form — with its time-outs and the largest answer it accepts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {

struct WebFormField {
    std::string name;
    std::string value;
};

// One part of a multipart form: a plain field, or a file when `fileName` is set.
struct WebFormPart {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

struct WebRequest {
    std::string method = "GET";  // "GET", "POST" or "PUT"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent as it is (POST and PUT), unless a form below is given.
    std::string body;
    // Sent as application/x-www-form-urlencoded when not empty.
    std::vector<WebFormField> form;
    // Sent as multipart/form-data when not empty.
    std::vector<WebFormPart> parts;
    // The whole exchange, and the connection alone (milliseconds; 0 means no limit).
    long timeoutMs = 30'000;
    long connectTimeoutMs = 10'000;
    // A longer answer ends the request (TooLarge) instead of filling memory.
    std::size_t maxResponseBytes = 64u << 20;

    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body, std::string_view contentType);
    static WebRequest Put(std::string url, std::string body, std::string_view contentType);
    static WebRequest PostForm(std::string url, std::vector<WebFormField> fields);
    static WebRequest PostMultipart(std::string url, std::vector<WebFormPart> parts);

    WebRequest& Header(std::string name, std::string value);

    // Headers that carry a credential (Authorization, api-token): only ever sent over https.
    static bool IsCredentialHeader(std::string_view name);
};

}  // namespace bopper
