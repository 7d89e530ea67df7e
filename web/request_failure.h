// Why a request brought no answer, as a value: the engine's numbered message is made from it at the
// edge, and nothing above the engine reads that message back to learn what happened.
#pragma once

namespace web {

enum class RequestFailure {
    None,              // an answer came; its HTTP status says how it went
    NoPlatform,        // the HTTP client library is not usable
    BadUrl,            // the address could not be taken apart
    Session,           // no session could be opened (a proxy list naming no server)
    Timeouts,          // the session refused the timeouts
    Connection,        // no connection handle for the host and port
    RequestHandle,     // no request handle for the verb
    Credentials,       // the credentials were refused
    CertificateFlags,  // the certificate options were refused
    CookieOption,      // the cookie option was refused
    RedirectOption,    // the redirect option was refused
    Headers,           // a header line was refused
    Send,              // nothing reached the server
    Receive,           // no complete answer came back, or not within the request's limit
    Abandoned,         // the caller gave the request up
};

}  // namespace web
