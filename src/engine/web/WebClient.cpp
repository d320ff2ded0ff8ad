// WebClient: one easy handle per transfer on a shared multi handle; curl's callbacks only record
// bytes and progress, every listener runs from Pump().
#include "engine/web/WebClient.h"

#include "engine/log/Log.h"
#include "engine/web/WebAddress.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <mutex>

namespace bopper {

// Runs HTTP transfers on one curl multi handle and hands their results to callbacks from Pump.
// Send wraps a request in a shared Transfer, and Start checks and configures it; the record then
// waits in _inFlight, or in _completed when refused. Pump lets curl move bytes, has Finish turn
// ended transfers into responses, reports progress, and delivers what has reached _completed.
// Handles hold weak references, so the client's lists keep a record alive until its completion is
// dealt with. No lock guards this state, so the calls belong on one thread.
struct WebRequestHandle::Transfer {
    WebClient* client = nullptr;
    WebRequest request;
    WebClient::Completion onDone;
    WebClient::ProgressListener onProgress;
    LivenessToken owner;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebResponse response;
    WebProgress progress;
    bool progressChanged = false;
    bool tooLarge = false;
    bool done = false;       // no more bytes move
    bool queued = false;     // waits in the completions
    bool delivered = false;  // its completion ran (or was skipped)

    ~Transfer() { Release(); }
    void Release() {
        // The easy handle goes first because it still refers to the header list and the mime data.
        // Nulling each pointer lets the destructor call this again without freeing twice.
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
        if (mime) curl_mime_free(mime);
        mime = nullptr;
    }
};

namespace {

void GlobalInit() {
    // curl's global set-up is process-wide, so one flag covers all clients, not one each.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<WebRequestHandle::Transfer*>(user);
    const std::size_t n = size * count;
    // The limit is tested before appending, so the body never exceeds it. With a limit of 100 and
    // 90 bytes held, a chunk of 10 is taken and a chunk of 11 ends the transfer.
    if (t.response.body.size() + n > t.request.maxResponseBytes) {
        t.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t.response.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto& t = *static_cast<WebRequestHandle::Transfer*>(user);
    WebProgress& p = t.progress;
    // curl also calls this when no bytes have moved; comparing first keeps Pump from telling the
    // listener about unchanged numbers.
    if (p.downloaded != dlNow || p.downloadTotal != dlTotal || p.uploaded != ulNow || p.uploadTotal != ulTotal) {
        p = WebProgress{dlNow, dlTotal, ulNow, ulTotal};
        t.progressChanged = true;
    }
    return 0;
}

// NUL counts as well, because header lines reach curl through c_str() and would be cut short
// there.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos; }

WebResult ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return WebResult::Success;
        case CURLE_OPERATION_TIMEDOUT: return WebResult::Timeout;
        default: return WebResult::ConnectionError;
    }
}

}  // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
        case WebResult::Success: return "Success";
        case WebResult::HttpError: return "HttpError";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::Timeout: return "Timeout";
        case WebResult::TooLarge: return "TooLarge";
        case WebResult::Refused: return "Refused";
        case WebResult::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

void WebRequestHandle::Cancel() const {
    // The lock keeps the record alive for the whole cancel. The client pointer is null once the
    // completion has been taken up or the client is destroyed, which makes a late cancel do
    // nothing.
    if (auto t = _transfer.lock(); t && !t->delivered && t->client) t->client->CancelTransfer(*t);
}

bool WebRequestHandle::IsDone() const {
    auto t = _transfer.lock();
    // An expired or default-made handle counts as done.
    return !t || t->done;
}

WebProgress WebRequestHandle::Progress() const {
    auto t = _transfer.lock();
    return t ? t->progress : WebProgress{};
}

WebClient::WebClient() {
    _inFlight.reserve(16);
    _completed.reserve(16);
    _delivering.reserve(16);
}

WebClient::~WebClient() {
    // Easy handles must leave the multi handle before they are cleaned up, and the multi handle
    // itself goes last. Clearing client stops a record from calling back into a destroyed
    // WebClient.
    for (auto& t : _inFlight) {
        if (t->easy && _multi) curl_multi_remove_handle(static_cast<CURLM*>(_multi), t->easy);
        t->Release();
        t->client = nullptr;
        t->done = true;
    }
    for (auto& t : _completed) t->client = nullptr;
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void WebClient::EnsureMulti() {
    if (_multi) return;
    // Global set-up has to precede the multi handle. If curl_multi_init fails, _multi stays null,
    // Start refuses the request, and the next one tries again.
    GlobalInit();
    _multi = curl_multi_init();
}

WebRequestHandle WebClient::Send(WebRequest request, Completion onDone, ProgressListener onProgress, LivenessToken owner) {
    auto t = std::make_shared<Transfer>();
    t->client = this;
    t->request = std::move(request);
    t->onDone = std::move(onDone);
    t->onProgress = std::move(onProgress);
    t->owner = std::move(owner);
    std::string why;
    // A refusal takes the same road as any other ending: it is queued rather than reported here,
    // so onDone does not run before the caller has its handle.
    if (!Start(*t, why)) {
        Log::Warning("[Web] | refused " + t->request.method + " " + WebAddress::ForLog(t->request.url) + ": " + why);
        t->Release();
        t->response = WebResponse{WebResult::Refused, 0, {}, why};
        t->done = true;
        t->queued = true;
        _completed.push_back(t);
    } else {
        _inFlight.push_back(t);
    }
    return WebRequestHandle(t);
}

bool WebClient::Start(Transfer& t, std::string& why) {
    // The address comes first because the credential test below needs its secure flag.
    const auto address = WebAddress::Check(t.request.url, why);
    if (!address) return false;
    const WebRequest& r = t.request;
    if (r.method != "GET" && r.method != "POST" && r.method != "PUT") {
        why = "the method is not GET, POST or PUT";
        return false;
    }
    for (const auto& [name, value] : r.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            why = "a header name or value holds a line break or is malformed";
            return false;
        }
        if (!address->secure && WebRequest::IsCredentialHeader(name)) {
            why = "credentials are only sent over https";
            return false;
        }
    }
    // All checks on the caller's input are behind us, so a request they refuse creates no curl
    // handle.
    EnsureMulti();
    if (!_multi || !(t.easy = curl_easy_init())) {
        why = "the web library could not start a transfer";
        return false;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Loopback stays on this machine, whatever proxy the environment names.
    if (address->loopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    if (!_trustedPem.empty()) {
        // CURL_BLOB_COPY gives curl its own copy, so the certificates may be replaced while this
        // transfer runs.
        curl_blob blob{_trustedPem.data(), _trustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // curl keeps this raw pointer and Pump reads it back to find the record. It stays valid
    // because the vectors hold shared pointers: when they grow, the Transfer itself does not move.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    bool hasContentType = false;
    for (const auto& [name, value] : r.headers) {
        if (strcasecmp(name.c_str(), "content-type") == 0) hasContentType = true;
        // curl reads "Name:" as an order to drop that header, so an empty value is written
        // "Name;", which sends the header with nothing after the colon.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // No 100-continue round trip before a body.
    t.headerList = curl_slist_append(t.headerList, "Expect:");

    // The body sources have an order: parts win over form fields, and form fields win over the raw
    // body.
    if (!r.parts.empty()) {
        t.mime = curl_mime_init(e);
        for (const WebFormPart& p : r.parts) {
            curl_mimepart* part = curl_mime_addpart(t.mime);
            curl_mime_name(part, p.name.c_str());
            curl_mime_data(part, p.data.data(), p.data.size());
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
            if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
    } else if (r.method != "GET") {
        if (!r.form.empty()) {
            std::string encoded;
            for (const WebFormField& f : r.form) {
                // Names and values are escaped separately, so only the separators stay bare: a =
                // "1 2" and b = "x&y" give a=1%202&b=x%26y.
                if (!encoded.empty()) encoded += '&';
                char* n = curl_easy_escape(e, f.name.data(), static_cast<int>(f.name.size()));
                char* v = curl_easy_escape(e, f.value.data(), static_cast<int>(f.value.size()));
                encoded += std::string(n ? n : "") + "=" + (v ? v : "");
                curl_free(n);
                curl_free(v);
            }
            // The encoded form must live in the record, since CURLOPT_POSTFIELDS keeps the pointer
            // and copies nothing. A local string would be gone before the first pump.
            t.request.body = std::move(encoded);
            if (!hasContentType)
                t.headerList = curl_slist_append(t.headerList, "Content-Type: application/x-www-form-urlencoded");
        }
        // The explicit size lets a body contain zero bytes, and makes an empty body go out with
        // length 0.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
    }
    // Only the method word changes; the body is still supplied through the POST options above.
    if (r.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), e) != CURLM_OK) {
        why = "the web library could not start a transfer";
        return false;
    }
    return true;
}

void WebClient::Finish(Transfer& t, int curlCode) {
    // Removal must come before Release cleans up the easy handle. It also invalidates the curl
    // message, which is why the result code was passed in by value.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), t.easy);
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.statusCode = status;
    // Tested before the curl code, because OnBody's refusal shows up as a write error and would
    // otherwise be reported as ConnectionError.
    if (t.tooLarge) {
        t.response.result = WebResult::TooLarge;
        t.response.error = "the answer is larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    } else if (code != CURLE_OK) {
        t.response.result = ResultOf(code);
        // curl does not fill the buffer for every failure, so its general text for the code stands
        // in when the buffer is empty.
        t.response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        t.response.result = WebResult::HttpError;
        t.response.error = "HTTP " + std::to_string(status);
    } else {
        // Redirects are not followed, so a 302 ends here as Success with its status code kept.
        t.response.result = WebResult::Success;
    }
    t.Release();
    t.done = true;
}

void WebClient::CancelTransfer(Transfer& t) {
    if (t.delivered) return;
    // Also an ended transfer whose completion has not run yet: its caller hears Cancelled only.
    if (t.easy) curl_multi_remove_handle(static_cast<CURLM*>(_multi), t.easy);
    // Everything received so far is dropped with the response below; the caller's Transfer
    // reference stays valid because Cancel holds a shared pointer.
    t.Release();
    t.response = WebResponse{WebResult::Cancelled, 0, {}, "cancelled"};
    t.done = true;
    t.progressChanged = false;
    // A record already queued needs only its new response. Queuing it again would put it in the
    // completions twice.
    if (!t.queued) {
        for (auto& f : _inFlight)
            if (f.get() == &t) {
                t.queued = true;
                _completed.push_back(f);
                break;
            }
    }
    // Inside a pump it leaves the transfers in flight at the pump's end.
    if (!_pumping) std::erase_if(_inFlight, [](const auto& f) { return f->done; });
}

void WebClient::Pump() {
    if (_inFlight.empty() && _completed.empty()) return;
    _pumping = true;
    // Refused requests can be waiting while no multi handle was ever made, so curl is touched only
    // when something is in flight.
    if (!_inFlight.empty()) {
        auto* multi = static_cast<CURLM*>(_multi);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t || t->done) continue;
            Finish(*t, message->data.result);
        }
        // Progress first, then completions; a listener may cancel or send (sent ones join at the end).
        for (std::size_t i = 0; i < _inFlight.size(); ++i) {
            // The loop goes by index and refers to the record, not to its slot, because a
            // listener's Send may make _inFlight reallocate. CancelTransfer leaves the erasing to
            // this pump for the same reason.
            Transfer& t = *_inFlight[i];
            if (!t.progressChanged) continue;
            t.progressChanged = false;
            if (t.onProgress && t.owner.IsAlive()) {
                try {
                    t.onProgress(t.progress);
                } catch (...) {
                    Log::Exception("[Web] | progress | " + Log::Describe(std::current_exception()));
                }
            }
        }
        // Transfers cancelled by a listener are already queued and are skipped here; all done ones
        // then leave the list together.
        for (auto& f : _inFlight)
            if (f->done && !f->queued) {
                f->queued = true;
                _completed.push_back(f);
            }
        std::erase_if(_inFlight, [](const auto& f) { return f->done; });
    }
    _pumping = false;
    // After the swap, whatever a completion refuses or cancels lands in the other vector and waits
    // for the next pump, so this loop's list does not change under it. Both vectors keep their
    // capacity.
    _delivering.swap(_completed);
    for (auto& t : _delivering) {
        if (t->delivered) continue;
        // The flag is set and the client cleared before the callback, so a completion that cancels
        // its own request has no effect. Moving onDone out frees its captures at the end of this
        // round.
        t->delivered = true;
        Completion done = std::move(t->onDone);
        t->onProgress = nullptr;
        t->client = nullptr;
        if (done && t->owner.IsAlive()) {
            try {
                done(t->response);
            } catch (...) {
                Log::Exception("[Web] | completion | " + Log::Describe(std::current_exception()));
            }
        }
    }
    // Dropping these references normally ends the records, after which their handles test false
    // and report done.
    _delivering.clear();
}

}  // namespace bopper
