// The pool's handles: a multi handle, whose cache keeps idle connections, and a share of TLS sessions
// and resolved names.
#include "platform/http_connection_pool.h"

namespace platform::http {

ConnectionPool::ConnectionPool() : share_(curl_share_init()), multi_(curl_multi_init()) {
    if (share_ &&
        (curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK ||
         curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK)) {
        share_.reset();
    }
}

}  // namespace platform::http
