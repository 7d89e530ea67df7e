// Certificates for the loopback TLS servers: a test authority made once per test process, and
// server certificates it signs for 127.0.0.1, localhost, www.baidu.com and wappass.baidu.com. Tests
// trust the authority through the HTTP layer's test-only hook, so a request that verifies its server
// verifies these as it would a real one. A certificate of another authority stands for a server the
// client must refuse.
#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace testsupport {

struct SslCtxDeleter {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using SslCtxPtr = std::unique_ptr<SSL_CTX, SslCtxDeleter>;

// The test authority's certificate, PEM.
std::string TestCaPem();

enum class Signer {
    TestCa,     // the authority tests trust
    UnknownCa,  // a fresh authority nobody trusts, made for this call
};

// A TLS server context with a fresh key and a certificate signed by `signer`; null when OpenSSL
// refuses.
SslCtxPtr MakeServerContext(Signer signer);

// A fresh key and a certificate of the test authority for the same names, PEM, for a server that
// reads them from files; both empty when OpenSSL refuses.
struct ServerPems {
    std::string Certificate;
    std::string Key;
};
ServerPems MakeServerPems();

}  // namespace testsupport
