// What the WebRequest suites share: replies for the loopback server, the five header lines every
// request carries after Host, and UTF-8 test text as program text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/loopback_server.h"

namespace testsupport {

inline std::string Text(std::string_view utf8) {
    return platform::codepage::Utf8ToText(utf8);
}

inline Reply Page(std::string body, std::vector<std::pair<std::string, std::string>> headers = {}) {
    Reply reply;
    reply.Body = std::move(body);
    reply.Headers = std::move(headers);
    return reply;
}

// A reply whose status line and header lines are sent exactly as given.
inline Reply RawHead(std::string head, std::string body = "body") {
    Reply reply = Page(std::move(body));
    reply.RawHead = std::move(head);
    return reply;
}

inline const std::vector<std::string> kDefaultLines = {
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
    "Accept: text/html, application/xhtml+xml, */*",
    "Accept-Encoding: gbk, GB2312",
    "Accept-Language: zh-cn",
    "Cache-Control: no-cache",
};

// The request's header lines after the Host line, which must come first.
inline std::vector<std::string> AfterHost(const RecordedRequest& request) {
    EXPECT_FALSE(request.HeaderLines.empty());
    EXPECT_TRUE(request.HeaderLines.empty() || request.HeaderLines[0].starts_with("Host: "));
    return {request.HeaderLines.begin() + (request.HeaderLines.empty() ? 0 : 1), request.HeaderLines.end()};
}

}  // namespace testsupport
