// WebRequest: the usual shapes of a request.
#include "engine/web/WebRequest.h"

#include <strings.h>

namespace bopper {

// Builds WebRequest values for the common cases without sending or checking anything. Each factory
// fills only the fields its shape needs and leaves the other defaults, and Header returns the
// request so that calls can be chained.
WebRequest WebRequest::Get(std::string url) {
    WebRequest r;
    r.url = std::move(url);
    return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string_view contentType) {
    WebRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    // With an empty type no header is added here, and curl's own default for a POST body applies.
    if (!contentType.empty()) r.Header("Content-Type", std::string(contentType));
    return r;
}

WebRequest WebRequest::Put(std::string url, std::string body, std::string_view contentType) {
    WebRequest r = Post(std::move(url), std::move(body), contentType);
    r.method = "PUT";
    return r;
}

WebRequest WebRequest::PostForm(std::string url, std::vector<WebFormField> fields) {
    WebRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.form = std::move(fields);
    return r;
}

WebRequest WebRequest::PostMultipart(std::string url, std::vector<WebFormPart> parts) {
    WebRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.parts = std::move(parts);
    return r;
}

WebRequest& WebRequest::Header(std::string name, std::string value) {
    // Appends without looking for the name, so setting a header twice sends it twice.
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

bool WebRequest::IsCredentialHeader(std::string_view name) {
    // strcasecmp needs a terminated string, which a string_view may not be. Case is ignored, so
    // "API-Token" matches too.
    const std::string n(name);
    return strcasecmp(n.c_str(), "authorization") == 0 || strcasecmp(n.c_str(), "proxy-authorization") == 0 ||
           strcasecmp(n.c_str(), "api-token") == 0;
}

}  // namespace bopper
