// The loopback test server: one thread accepts on 127.0.0.1, one thread serves each connection
// (several requests in turn while the client keeps it alive). Stopping shuts every socket down, so
// threads blocked in accept, read, write or a Silent wait all return at once.
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <thread>

#include "tests/support/test_certificates.h"
#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/decimal_digits.h"
#include "text/split.h"

namespace testsupport {

namespace {

// A write to a peer that has gone raises SIGPIPE in the writing thread; the server's threads keep it
// blocked so the test process lives on.
void BlockSigpipeInThisThread() {
    // Only SIGPIPE is added to the mask; pthread_sigmask changes just the calling thread's mask,
    // so each server thread calls this itself.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

struct SslDeleter {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslPtr = std::unique_ptr<SSL, SslDeleter>;

// One accepted socket, plain or TLS. Reads and writes whole buffers; false once the peer is gone or
// the server is stopping.
class Connection {
public:
    // With a null context the connection stays plain; otherwise the SSL object is bound to the
    // socket here, but the handshake waits for Handshake().
    Connection(int fd, SSL_CTX* ctx, std::atomic<std::size_t>& bytesSent) : fd_(fd), bytesSent_(bytesSent) {
        if (ctx != nullptr) {
            ssl_.reset(SSL_new(ctx));
            SSL_set_fd(ssl_.get(), fd_);
        }
    }
    // A close_notify goes out only after a completed handshake; the SSL object is freed before the
    // descriptor it refers to is closed.
    ~Connection() {
        if (ssl_ && handshakeDone_) {
            SSL_shutdown(ssl_.get());
        }
        ssl_.reset();
        ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A plain connection counts as handshaken. Clearing the thread's OpenSSL error queue keeps a
    // failed accept from leaving errors behind for later calls on the same thread.
    bool Handshake() {
        if (!ssl_) {
            return true;
        }
        handshakeDone_ = SSL_accept(ssl_.get()) == 1;
        ERR_clear_error();
        return handshakeDone_;
    }

    // Appends what arrives to `buffer`; false at end of stream or on an error.
    bool ReadSome(std::string& buffer) {
        // One read of up to 16 KiB; a partial read is normal and the callers loop until they have
        // enough.
        char chunk[16384];
        long got = 0;
        if (ssl_) {
            got = SSL_read(ssl_.get(), chunk, sizeof chunk);
            ERR_clear_error();
        } else {
            got = ::recv(fd_, chunk, sizeof chunk, 0);
        }
        if (got <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    bool WriteAll(std::string_view data) {
        while (!data.empty()) {
            // Each write is capped at 1 MiB so its length fits the int that SSL_write takes; a
            // short write just loops on the rest.
            int piece = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20));
            long sent = 0;
            if (ssl_) {
                sent = SSL_write(ssl_.get(), data.data(), piece);
                ERR_clear_error();
            } else {
                // MSG_NOSIGNAL keeps a plain send to a closed peer from raising SIGPIPE; the
                // failure shows as a return of -1 instead.
                sent = ::send(fd_, data.data(), static_cast<std::size_t>(piece), MSG_NOSIGNAL);
            }
            if (sent <= 0) {
                return false;
            }
            // Counts only bytes actually written, so a write cut off by a gone peer adds just what
            // went out.
            bytesSent_ += static_cast<std::size_t>(sent);
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

private:
    int fd_;
    std::atomic<std::size_t>& bytesSent_;
    SslPtr ssl_;
    // Set only by a successful SSL_accept; the destructor reads it to decide whether to send a
    // shutdown.
    bool handshakeDone_ = false;
};

// Splits the head (request line and header lines, without the blank line) into `request`; the
// Content-Length value, or 0 when it is not a number or an absurdly large one.
std::size_t ParseHead(std::string_view head, RecordedRequest& request) {
    // The first CRLF-separated line is the request line: "GET /s?wd=a HTTP/1.1" gives Method "GET"
    // and Target "/s?wd=a". With no space at all the whole line becomes the Method and Target
    // stays empty.
    std::vector<std::string_view> lines = text::SplitAtCrLf(head);
    request.RequestLine = lines.empty() ? std::string() : std::string(lines.front());
    std::size_t space1 = request.RequestLine.find(' ');
    std::size_t space2 = request.RequestLine.find(' ', space1 == std::string::npos ? space1 : space1 + 1);
    request.Method = request.RequestLine.substr(0, space1);
    if (space1 != std::string::npos) {
        request.Target = request.RequestLine.substr(
            space1 + 1, space2 == std::string::npos ? std::string::npos : space2 - space1 - 1);
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        request.HeaderLines.emplace_back(lines[i]);
    }
    // Lengths above 2^40 bytes count as no body. ReadDigits gets a limit one above that so an
    // oversized number is still told apart, and a value such as "12a", whose digit run stops short
    // of its full length, also gives 0.
    constexpr std::uint64_t kMostBodyBytes = std::uint64_t{1} << 40;
    std::string length = request.Header("Content-Length");
    text::DigitRun run = text::ReadDigits(length, std::string_view::npos, kMostBodyBytes + 1);
    if (run.Length != length.size() || run.Value > kMostBodyBytes) {
        return 0;
    }
    return static_cast<std::size_t>(run.Value);
}

// HTTP/1.0 closes unless the client asked for keep-alive; later versions stay open unless it asked
// for close. Both checks ignore case.
bool WantsClose(const RecordedRequest& request) {
    std::string connection = request.Header("Connection");
    if (request.RequestLine.ends_with("HTTP/1.0")) {
        return !text::EqualsIgnoringCase(connection, "keep-alive");
    }
    return text::EqualsIgnoringCase(connection, "close");
}

bool HasHeader(const Reply& reply, std::string_view name) {
    return std::any_of(reply.Headers.begin(), reply.Headers.end(),
                       [&](const auto& header) { return text::EqualsIgnoringCase(header.first, name); });
}

// A RawHead goes out exactly as the test wrote it. Otherwise a Content-Length from the body's size
// is added only when the reply names neither a length nor a transfer encoding, so a reply that
// sets its own keeps it; for HEAD the length still counts the body that Serve leaves out.
std::string BuildHead(const Reply& reply) {
    if (!reply.RawHead.empty()) {
        return reply.RawHead;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " " + reply.Reason + "\r\n";
    for (const auto& [name, value] : reply.Headers) {
        head += name + ": " + value + "\r\n";
    }
    if (!HasHeader(reply, "Content-Length") && !HasHeader(reply, "Transfer-Encoding")) {
        head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
    }
    return head + "\r\n";
}

}  // namespace

// Keeps the reply's status, head and body and changes only how Serve writes it.
Reply Trickled(Reply reply, TricklePace pace) {
    reply.Mode = ReplyMode::Trickle;
    reply.Pace = pace;
    return reply;
}

std::string WireBytes(const Reply& reply) {
    return BuildHead(reply) + reply.Body;
}

// The name matches ignoring case and the blanks around it; the first matching line wins, and a
// missing header gives the same empty string as an empty value.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const std::string& line : HeaderLines) {
        std::size_t colon = line.find(':');
        std::string_view lineName = std::string_view(line).substr(0, colon);
        if (colon != std::string::npos &&
            text::EqualsIgnoringCase(text::Trim(lineName, text::kSpaceAndTab), name)) {
            return std::string(text::Trim(std::string_view(line).substr(colon + 1), text::kSpaceAndTab));
        }
    }
    return {};
}

// Shared by the accept thread, every worker thread and the server's methods: mutex guards
// stopping, requests, openSockets and workers, while the three counters are atomics read without
// it.
struct LoopbackServer::State {
    Handler handler;
    SslCtxPtr sslContext;
    int listenFd = -1;
    int port = 0;
    std::thread acceptThread;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<RecordedRequest> requests;
    std::set<int> openSockets;
    std::atomic<std::size_t> bytesSent{0};
    std::atomic<int> connections{0};
    std::atomic<int> handshakes{0};
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Worker> workers;

    void AcceptLoop();
    void Serve(int fd);
    // Waits until the server stops; a Silent reply holds its connection this way.
    void WaitForStop() {
        std::unique_lock lock(mutex);
        stopped.wait(lock, [this] { return stopping; });
    }
    // Waits for `interval`; true when the server stops meanwhile.
    bool StopsWithin(std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex);
        return stopped.wait_for(lock, interval, [this] { return stopping; });
    }
    // Writes the answer a piece at a time; false once the connection or the server has gone.
    bool Trickle(Connection& connection, std::string_view answer, TricklePace pace) {
        // A pace of 0 bytes still writes one byte a piece. No wait comes before the first piece,
        // so a 10-byte answer at 4 bytes a piece goes out at 0, one and two intervals; a stop
        // during any wait ends the write.
        const std::size_t piece = std::max<std::size_t>(pace.Bytes, 1);
        for (std::size_t sent = 0; sent < answer.size(); sent += piece) {
            if ((sent > 0 && StopsWithin(pace.Interval)) ||
                !connection.WriteAll(answer.substr(sent, piece))) {
                return false;
            }
        }
        return true;
    }
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }
    void ReapFinishedWorkers();
};

// Only workers whose done flag is set are taken; they are spliced out under the lock and joined
// outside it, so the accept thread never waits on a worker that is still serving.
void LoopbackServer::State::ReapFinishedWorkers() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex);
        for (auto it = workers.begin(); it != workers.end();) {
            auto next = std::next(it);
            if (it->done->load()) {
                finished.splice(finished.end(), workers, it);
            }
            it = next;
        }
    }
    for (Worker& worker : finished) {
        worker.thread.join();
    }
}

void LoopbackServer::State::AcceptLoop() {
    BlockSigpipeInThisThread();
    for (;;) {
        // Interrupted or aborted accepts are retried; any other failure, including the one that
        // shutting the listening socket down causes, ends the thread.
        int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // A TLS exchange leaves the server with small writes of its own after the handshake; with
        // Nagle's algorithm and the client's delayed ACK each https answer would wait 40 ms.
        const int noDelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
        // Ended threads are reaped at each new connection, so a long run does not pile them up.
        ReapFinishedWorkers();
        // Checking stopping under the lock means a socket accepted while the destructor runs is
        // closed here, not registered after the destructor has shut the open sockets down.
        std::lock_guard lock(mutex);
        if (stopping) {
            ::close(fd);
            return;
        }
        openSockets.insert(fd);
        ++connections;
        auto done = std::make_shared<std::atomic<bool>>(false);
        // Serve returns only after the Unregister guard and the Connection are gone, so a set done
        // flag means the socket is already closed and the thread is about to end.
        workers.push_back({std::thread([this, fd, done] {
                               Serve(fd);
                               done->store(true);
                           }),
                           done});
    }
}

void LoopbackServer::State::Serve(int fd) {
    BlockSigpipeInThisThread();
    {
        Connection connection(fd, sslContext.get(), bytesSent);
        // Leaves the set of open sockets before the socket closes, so the number is never shut down
        // after another connection has been given it.
        struct Unregister {
            State* state;
            int fd;
            ~Unregister() {
                std::lock_guard lock(state->mutex);
                state->openSockets.erase(fd);
            }
        } unregister{this, fd};
        std::string buffer;
        // A failed TLS handshake leaves open false, so the connection closes without reading;
        // handshakes counts only successful TLS handshakes.
        bool open = connection.Handshake();
        if (open && sslContext) {
            ++handshakes;
        }
        while (open) {
            std::size_t headEnd;
            std::size_t searchedUpTo = 0;
            // Searching only the new bytes keeps a head of several megabytes linear.
            while ((headEnd = buffer.find("\r\n\r\n", searchedUpTo)) == std::string::npos) {
                // The next search starts three bytes before the old end, so a "\r\n\r\n" split
                // across two reads is still found.
                searchedUpTo = buffer.size() < 3 ? 0 : buffer.size() - 3;
                if (!connection.ReadSome(buffer)) {
                    open = false;
                    break;
                }
            }
            if (!open) {
                break;
            }
            RecordedRequest request;
            std::size_t bodyLength = ParseHead(std::string_view(buffer).substr(0, headEnd), request);
            buffer.erase(0, headEnd + 4);
            // 100 Continue goes out only when the body has not already arrived with the head.
            if (text::EqualsIgnoringCase(request.Header("Expect"), "100-continue") &&
                buffer.size() < bodyLength) {
                open = connection.WriteAll("HTTP/1.1 100 Continue\r\n\r\n");
            }
            while (open && buffer.size() < bodyLength) {
                open = connection.ReadSome(buffer);
            }
            if (!open) {
                break;
            }
            // Bytes past the body stay in the buffer as the start of the next pipelined request.
            request.Body = buffer.substr(0, bodyLength);
            buffer.erase(0, bodyLength);
            {
                std::lock_guard lock(mutex);
                // Recorded before the handler runs, so Requests() shows the request even when its
                // answer never comes, as with Silent.
                requests.push_back(request);
            }

            // With no handler the reply is a default Reply. A HEAD request gets the head, with its
            // Content-Length, but no body.
            Reply reply = handler ? handler(request) : Reply{};
            std::string body = request.Method == "HEAD" ? std::string() : reply.Body;
            // Complete keeps the connection for the next request unless the write failed, the
            // client asked to close or the reply sets CloseAfter; CutMidBody writes the head and
            // at most CutAfter body bytes, then drops; Silent holds the connection until the
            // server stops; CloseAtOnce sends nothing.
            switch (reply.Mode) {
                case ReplyMode::Complete:
                    open = connection.WriteAll(BuildHead(reply) + body) && !WantsClose(request) &&
                           !reply.CloseAfter;
                    break;
                case ReplyMode::CutMidBody:
                    connection.WriteAll(BuildHead(reply) +
                                        body.substr(0, std::min(reply.CutAfter, body.size())));
                    open = false;
                    break;
                case ReplyMode::Silent:
                    WaitForStop();
                    open = false;
                    break;
                case ReplyMode::CloseAtOnce:
                    open = false;
                    break;
                case ReplyMode::Trickle:
                    open = Trickle(connection, BuildHead(reply) + body, reply.Pace) && !WantsClose(request);
                    break;
            }
        }
    }
}

// A certificate or listen failure is reported as a test failure and leaves the server with no
// accept thread and port 0, which callers can check through Port().
LoopbackServer::LoopbackServer(Handler handler, Tls tls, int port) : state_(std::make_unique<State>()) {
    state_->handler = std::move(handler);
    if (tls != Tls::Off) {
        state_->sslContext = MakeServerContext(tls == Tls::On ? Signer::TestCa : Signer::UnknownCa);
        if (!state_->sslContext) {
            ADD_FAILURE() << "loopback server: cannot make a certificate";
            return;
        }
    }
    state_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back the port actually bound.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (state_->listenFd < 0 ||
        ::bind(state_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state_->listenFd, 128) != 0 ||
        ::getsockname(state_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "loopback server: cannot listen on 127.0.0.1"
                      << (port != 0 ? " port " + std::to_string(port) : "");
        return;
    }
    state_->port = ntohs(address.sin_port);
    // The thread gets the raw State pointer; the destructor joins it before state_ is freed.
    state_->acceptThread = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

// Stopping is set and every socket shut down under one lock, so no connection is registered
// afterwards; notify_all wakes Silent and trickling workers. The accept thread is joined before
// the workers are taken, so none can be added after the swap.
LoopbackServer::~LoopbackServer() {
    std::list<State::Worker> workers;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // Shutting a socket down wakes every thread blocked on it.
        ::shutdown(state_->listenFd, SHUT_RDWR);
        for (int fd : state_->openSockets) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    state_->stopped.notify_all();
    if (state_->acceptThread.joinable()) {
        state_->acceptThread.join();
    }
    {
        std::lock_guard lock(state_->mutex);
        workers.swap(state_->workers);
    }
    for (State::Worker& worker : workers) {
        worker.thread.join();
    }
    // The listening descriptor is closed only after every thread that could use it has ended.
    if (state_->listenFd >= 0) {
        ::close(state_->listenFd);
    }
}

int LoopbackServer::Port() const {
    return state_->port;
}

std::string LoopbackServer::BaseUrl() const {
    return std::string(state_->sslContext ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(state_->port);
}

std::size_t LoopbackServer::BytesSent() const {
    return state_->bytesSent;
}

int LoopbackServer::ConnectionCount() const {
    return state_->connections;
}

int LoopbackServer::HandshakeCount() const {
    return state_->handshakes;
}

// Returns a copy taken under the lock, so a test can read it while workers go on appending.
std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace testsupport
