// LoopbackServer: a real HTTP (or HTTPS, with a certificate made for the test) server on
// 127.0.0.1 at a port the system picks, answering in a thread of its own; and the frame stepping
// that waits for web requests without ever timing them.
#pragma once

#include "engine/core/Engine.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace bopper::test {

// A self-signed certificate for 127.0.0.1, made fresh: no key is kept anywhere.
struct TestCertificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    std::string pem;

    TestCertificate() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        for (const char* ext : {"subjectAltName", "basicConstraints"}) {
            const char* value = std::string(ext) == "subjectAltName" ? "IP:127.0.0.1" : "critical,CA:TRUE";
            X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &ctx, const_cast<char*>(ext), const_cast<char*>(value));
            X509_add_ext(cert, e, -1);
            X509_EXTENSION_free(e);
        }
        X509_sign(cert, key, EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<std::size_t>(n));
        BIO_free(bio);
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
};

class LoopbackServer {
public:
    // Plain http, or https with `certificate` when given.
    explicit LoopbackServer(const TestCertificate* certificate = nullptr) {
        if (certificate) _server = std::make_unique<httplib::SSLServer>(certificate->cert, certificate->key);
        else _server = std::make_unique<httplib::Server>();
        _scheme = certificate ? "https" : "http";
        // One request per connection, so stopping never waits for a client's idle connection.
        _server->set_keep_alive_max_count(1);
    }
    ~LoopbackServer() { Stop(); }

    httplib::Server& Routes() { return *_server; }

    // Binds (the port is listening from here on) and answers in a thread.
    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // A stop before the accept loop runs would be lost, and the join would wait forever.
        while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (_thread.joinable()) {
            _server->stop();
            _thread.join();
        }
    }
    int Port() const { return _port; }
    std::string Url(const std::string& path) const {
        return _scheme + "://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::string _scheme;
    std::thread _thread;
    int _port = 0;
};

// A port nobody listens on: bound by a socket that never listens, and released.
inline int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Steps frames until `done()` or the frame limit; a short real pause between frames lets the
// server's thread answer. True when done.
// A wait of a server's handler that the test opens. Copies share one state (the handler keeps a
// copy), and the test's own gate opens when it goes out of scope, so a failed assertion never
// leaves a handler waiting and the server's stop waiting for the handler.
class Gate {
public:
    Gate() = default;
    Gate(const Gate& other) : _open(other._open), _owner(false) {}
    Gate& operator=(const Gate&) = delete;
    ~Gate() {
        if (_owner) Open();
    }
    void Open() const { *_open = true; }
    bool IsOpen() const { return *_open; }
    // In the handler: until the test opens the gate.
    void Wait() const {
        while (!*_open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    std::shared_ptr<std::atomic<bool>> _open = std::make_shared<std::atomic<bool>>(false);
    bool _owner = true;
};

inline bool StepUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 20'000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace bopper::test
