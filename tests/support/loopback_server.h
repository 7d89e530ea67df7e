// A small HTTP/1.1 server on 127.0.0.1 for the tests, started and stopped by the test itself. It
// records every request (request line, header lines in order, body) and answers with whatever the
// test's handler returns: a status, headers and body, a connection closed in the middle of the
// body, an answer trickled out a few bytes at a time, or silence. With `Tls::On` it speaks HTTPS
// with a certificate of the test authority (tests/support/test_certificates.h), with
// `Tls::UntrustedCa` with one of an authority nobody trusts.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string RequestLine;               // "GET /s?wd=x HTTP/1.1"
    std::string Method;                    // "GET"
    std::string Target;                    // "/s?wd=x"
    std::vector<std::string> HeaderLines;  // "Host: 127.0.0.1:1234", in the order received
    std::string Body;

    // The value of the first header named `name` (letter case ignored); empty when absent.
    std::string Header(const std::string& name) const;
};

enum class ReplyMode {
    Complete,     // status, headers and the whole body, Content-Length set unless given
    CutMidBody,   // announce the whole body, send `CutAfter` bytes of it, then close
    Silent,       // read the request and answer nothing until the server stops
    CloseAtOnce,  // close the connection without a byte
    Trickle,      // the whole answer, head included, `Pace.Bytes` at a time, one piece every
                  // `Pace.Interval`; it stops when the client has gone or the server stops
};

struct TricklePace {
    std::size_t Bytes = 1;
    std::chrono::milliseconds Interval{10};
};

struct Reply {
    int Status = 200;
    std::string Reason = "OK";
    std::vector<std::pair<std::string, std::string>> Headers;  // sent in this order
    std::string Body;
    ReplyMode Mode = ReplyMode::Complete;
    std::size_t CutAfter = 0;
    std::string RawHead;  // when set, sent verbatim instead of the status line and headers
    TricklePace Pace;
    // Complete mode: the connection closes after the answer, without a word to the client.
    bool CloseAfter = false;
};

// The same reply, trickled out at `pace`.
Reply Trickled(Reply reply, TricklePace pace);

// The bytes the server puts on the wire for `reply` to a GET: status line, headers and body.
std::string WireBytes(const Reply& reply);

using Handler = std::function<Reply(const RecordedRequest&)>;

class LoopbackServer {
public:
    enum class Tls { Off, On, UntrustedCa };

    // Listens on `port`, or on a free port the system picks when it is 0. Port() is 0 when it cannot
    // listen.
    explicit LoopbackServer(Handler handler, Tls tls = Tls::Off, int port = 0);
    ~LoopbackServer();  // stops the server and joins its threads
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT"

    // Every request received so far, in order.
    std::vector<RecordedRequest> Requests() const;
    // The bytes of answers written to connections so far. Once a client has gone, the next write
    // to its connection fails and is not counted.
    std::size_t BytesSent() const;
    // The connections accepted so far.
    int ConnectionCount() const;
    // The TLS handshakes completed so far, full or resumed.
    int HandshakeCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testsupport
