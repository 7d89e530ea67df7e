// Starting nginx in its own prefix folder: a configuration around the test's server directives, a
// free port (another one when the first was taken in the meantime), and a wait until it listens.
#include "tests/support/nginx_peer.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

// Each start attempt takes a fresh port: another program can take the port FreeLoopbackPort found
// before nginx binds it. After three failed attempts Start gives up.
constexpr int kPortAttempts = 3;
// How long WaitUntilListening waits on each attempt. A process that exits early ends the wait
// sooner.
constexpr int kStartSeconds = 10;

// The search resumes after the inserted text, so text that the replacement itself contains is not
// scanned again; ReplaceAll("a@X@b@X@", "@X@", "1") gives "a1b1".
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
    return text;
}

// One process in the foreground (no master, no workers to outlive it), every path in the prefix.
std::string Configuration(const std::string& prefix, int port, const NginxPeer::Setup& setup) {
    // The test's directives are spliced in before any substitution, so "@PREFIX@" and "@PORT@"
    // inside them are replaced as well.
    std::string text = R"(daemon off;
master_process off;
pid @PREFIX@/nginx.pid;
error_log @PREFIX@/error.log;
events { worker_connections 64; }
http {
    log_format peer '@LOG_FORMAT@';
    access_log @PREFIX@/access.log peer;
    client_body_temp_path @PREFIX@/temp/body;
    proxy_temp_path @PREFIX@/temp/proxy;
    fastcgi_temp_path @PREFIX@/temp/fastcgi;
    uwsgi_temp_path @PREFIX@/temp/uwsgi;
    scgi_temp_path @PREFIX@/temp/scgi;
    default_type text/plain;
    server {
        listen 127.0.0.1:@PORT@ @LISTEN@;
)" + setup.ServerDirectives +
                       R"(
    }
}
)";
    // The log format and listen parameters are inserted before @PORT@ and @PREFIX@ are replaced,
    // so those placeholders inside them are replaced too.
    text = ReplaceAll(text, "@LOG_FORMAT@", setup.LogFormat);
    text = ReplaceAll(text, "@LISTEN@", setup.ListenParameters);
    return ReplaceAll(ReplaceAll(text, "@PORT@", std::to_string(port)), "@PREFIX@", prefix);
}

// Keeps the last 600 characters, not lines: a 1000-character text yields characters 400 to 999.
std::string LastLines(const std::string& text) {
    constexpr std::size_t kShown = 600;
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

}  // namespace

std::unique_ptr<NginxPeer> NginxPeer::Start(const Setup& setup, std::string& whyNot) {
    std::optional<std::string> program = FindProgram("nginx");
    if (!program) {
        whyNot = "nginx is not installed (scripts/install-deps installs it)";
        return nullptr;
    }
    std::unique_ptr<NginxPeer> peer(new NginxPeer());
    // TempFolder leaves its path empty when mkdtemp failed; that is the case tested here.
    const std::string prefix = peer->prefix_.Path().string();
    if (prefix.empty()) {
        whyNot = "no temporary folder for nginx";
        return nullptr;
    }
    // The *_temp_path directives of the configuration point below this folder.
    std::filesystem::create_directories(peer->prefix_.Path() / "temp");
    for (const auto& [name, content] : setup.Files) {
        // The file stream in Write creates no folders, so the parents of a name such as
        // "html/index.html" are made first.
        std::filesystem::create_directories((peer->prefix_.Path() / name).parent_path());
        peer->prefix_.Write(name, content);
    }
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        peer->port_ = FreeLoopbackPort();
        // The configuration is rewritten on every attempt because the port in it changes.
        peer->prefix_.Write("nginx.conf", Configuration(prefix, peer->port_, setup));
        // The trailing slash marks the prefix as a folder. The error log is also given on the
        // command line, so messages from before the configuration is read land in the prefix.
        bool started = peer->process_.Start(
            {*program, "-p", prefix + "/", "-c", prefix + "/nginx.conf", "-e", prefix + "/error.log"},
            peer->prefix_.Path() / "output.log");
        if (started && peer->process_.WaitUntilListening(peer->port_, kStartSeconds)) {
            return peer;
        }
        // Stop clears the process id of a child that started but never listened. Without it the
        // next Start would refuse, because it does nothing while a child is tracked.
        peer->process_.Stop();
    }
    // output.log is truncated by each Start, so it shows only the last attempt. error.log is
    // appended after it, and both are cut to their last 600 characters.
    whyNot = "nginx did not start: " +
             LastLines(peer->prefix_.Read("output.log") + peer->prefix_.Read("error.log"));
    return nullptr;
}

// Re-reads the whole file every 10 ms until it has `atLeast` lines or five seconds have passed,
// then returns what it has. With the default of 0 it returns after the first read.
std::vector<std::string> NginxPeer::AccessLog(std::size_t atLeast) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::vector<std::string> lines;
        std::istringstream log(prefix_.Read("access.log"));
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        if (lines.size() >= atLeast || std::chrono::steady_clock::now() > deadline) {
            return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace testsupport
