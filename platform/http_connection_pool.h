// The connections a series of requests keeps between them, as a browser keeps its connection to a
// site: a request hands its connection back when it ends, and the next one to the same host and
// port takes it up again instead of connecting and shaking hands anew. A connection the server has
// closed meanwhile is replaced by a new one without failing the request; one left in the middle of
// a transfer (a request given up) is closed. TLS sessions and resolved names are kept as well, so
// that a new connection resumes the session.
//
// Whoever owns a series of requests owns the pool, and it must outlive every request made through
// it. It is used from one thread at a time.
#pragma once

#include "platform/http_curl_handles.h"

namespace platform::http {

class ConnectionPool {
public:
    ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // False when libcurl could not make its handles; requests then go without the pool.
    bool Valid() const { return multi_ != nullptr && share_ != nullptr; }

    // The multi handle whose connection cache holds the kept connections; every transfer of the
    // pool runs on it.
    CURLM* Multi() const { return multi_.get(); }
    // TLS sessions and the name cache, for each easy handle of the pool.
    CURLSH* Share() const { return share_.get(); }

private:
    CurlShare share_;
    // Goes first, closing its connections while the share still stands.
    CurlMulti multi_;
};

}  // namespace platform::http
