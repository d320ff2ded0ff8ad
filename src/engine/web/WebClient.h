// WebClient: the engine's web requests on libcurl's multi interface. Every engine owns one
// (Engine::GetWeb()); the engine pumps it once per frame, right after the platform's events, and
// that pump is the only place where transfers move on and where callbacks run — on the main
// thread, in the frame that sees the transfer end. No thread waits on the network.
//
// Before anything is sent the address is checked (WebAddress: https, or plain http to loopback
// only) and so are the headers: no line breaks in a name or value, and the credential headers
// (Authorization, api-token) only over https — loopback http included, so a token never travels
// in clear, not even on this machine. A refused request is never sent; its completion (Refused)
// arrives in the next pump, with a warning in the log that names the address without its query.
// TLS certificates and host names are always verified; redirects are not followed (a redirect could
// lead to an address the check would refuse). No header, token or query reaches the log.
//
// Holds: the multi handle (made with the first request), the transfers in flight and the
// completions waiting for the next pump. Publishes, per request: its progress (when it changed,
// in the pump) and its completion, once — skipped when the request's owner token is dead.
// With nothing in flight a pump does nothing; with transfers in flight it allocates nothing of its
// own (the answers' bodies grow as they arrive).
#pragma once

#include "engine/events/Lifetime.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bopper {

struct WebProgress {
    std::int64_t downloaded = 0;
    std::int64_t downloadTotal = 0;  // 0 when the server did not say
    std::int64_t uploaded = 0;
    std::int64_t uploadTotal = 0;
    // 0 to 1; 0 while the total is unknown.
    float DownloadFraction() const {
        return downloadTotal > 0 ? static_cast<float>(downloaded) / static_cast<float>(downloadTotal) : 0.0f;
    }
};

class WebClient;

// A request sent through a WebClient: copies name the same request. Letting go of a handle does
// not cancel the request.
class WebRequestHandle {
public:
    WebRequestHandle() = default;
    explicit operator bool() const { return !_transfer.expired(); }
    // Stops the transfer at once: nothing more is received, and its completion (Cancelled) arrives
    // in the next pump. Harmless on a request that has ended.
    void Cancel() const;
    bool IsDone() const;
    WebProgress Progress() const;

    // The client's record of one transfer (defined in WebClient.cpp).
    struct Transfer;

private:
    friend class WebClient;
    explicit WebRequestHandle(std::weak_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}
    std::weak_ptr<Transfer> _transfer;
};

class WebClient {
public:
    using Completion = std::function<void(const WebResponse&)>;
    using ProgressListener = std::function<void(const WebProgress&)>;

    WebClient();
    // Transfers still in flight are dropped without their callbacks.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts `request`; `onDone` runs once in a later pump, `onProgress` in the pumps in which
    // bytes moved. Both are skipped once `owner` is dead.
    WebRequestHandle Send(WebRequest request, Completion onDone, ProgressListener onProgress = {},
                          LivenessToken owner = {});
    // The engine's once-a-frame step (see above).
    void Pump();

    std::size_t InFlight() const { return _inFlight.size(); }
    // Certificates (PEM) trusted instead of the system's store, for a private server or a test's
    // own; empty: the system's store. Verification itself stays on.
    void SetTrustedCertificates(std::string pem) { _trustedPem = std::move(pem); }

private:
    friend class WebRequestHandle;
    using Transfer = WebRequestHandle::Transfer;

    bool Start(Transfer& transfer, std::string& why);
    void Finish(Transfer& transfer, int curlCode);
    void CancelTransfer(Transfer& transfer);
    void EnsureMulti();

    void* _multi = nullptr;  // CURLM
    std::string _trustedPem;
    std::vector<std::shared_ptr<Transfer>> _inFlight;
    std::vector<std::shared_ptr<Transfer>> _completed;
    std::vector<std::shared_ptr<Transfer>> _delivering;
    bool _pumping = false;
};

}  // namespace bopper
