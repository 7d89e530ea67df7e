// The engine's failure messages, written here in UTF-8 exactly as the engine shows them; StatusText
// receives them as program text through platform::codepage::Utf8ToText.
#pragma once

#include <string_view>

#include "web/request_failure.h"

namespace web {

// These texts are shown to users as written, so changing one changes what they see. The leading
// number belongs to the text, not to the enum, whose order differs: Timeouts shows 705 while
// Connection shows 703.
inline constexpr std::string_view kMsgNoPlatform = "700 当前系统不支持WinHttp服务!";
inline constexpr std::string_view kMsgCrackUrl = "701 解析URL地址失败!";
inline constexpr std::string_view kMsgOpenSession = "702 创建WinHttp会话失败!";
inline constexpr std::string_view kMsgConnect = "703 创建WinHttp连接失败!";
inline constexpr std::string_view kMsgOpenRequest = "704 创建WinHttp请求失败!";
inline constexpr std::string_view kMsgTimeouts = "705 设置超时时间失败!";
inline constexpr std::string_view kMsgCredentials = "707 设置代理凭证失败!";
inline constexpr std::string_view kMsgCertificateFlags = "忽略错误/证书错误  失败！";
inline constexpr std::string_view kMsgCookieOption = "708 禁止自动设置Cookies失败!";
inline constexpr std::string_view kMsgRedirectOption = "709 重定向设置失败!";
inline constexpr std::string_view kMsgHeaders = "710 设置协议头失败!";
inline constexpr std::string_view kMsgSend = "711 发送请求失败!";
inline constexpr std::string_view kMsgReceive = "712 服务器未响应!";
inline constexpr std::string_view kMsgRead = "713 读取数据失败!";

// The message a failure shows; empty for None and Abandoned, which show none.
constexpr std::string_view MessageOf(RequestFailure failure) {
    // Every enumerator has a case and there is no default, so a compiler warning on unhandled enum
    // values flags a new RequestFailure that lacks a message.
    switch (failure) {
        case RequestFailure::NoPlatform:
            return kMsgNoPlatform;
        case RequestFailure::BadUrl:
            return kMsgCrackUrl;
        case RequestFailure::Session:
            return kMsgOpenSession;
        case RequestFailure::Timeouts:
            return kMsgTimeouts;
        case RequestFailure::Connection:
            return kMsgConnect;
        case RequestFailure::RequestHandle:
            return kMsgOpenRequest;
        case RequestFailure::Credentials:
            return kMsgCredentials;
        case RequestFailure::CertificateFlags:
            return kMsgCertificateFlags;
        case RequestFailure::CookieOption:
            return kMsgCookieOption;
        case RequestFailure::RedirectOption:
            return kMsgRedirectOption;
        case RequestFailure::Headers:
            return kMsgHeaders;
        case RequestFailure::Send:
            return kMsgSend;
        // Both kinds of Receive failure, no answer at all or none within the limit, show the same
        // message.
        case RequestFailure::Receive:
            return kMsgReceive;
        // These fall out of the switch to the empty view below, which a caller can test with
        // empty().
        case RequestFailure::None:
        case RequestFailure::Abandoned:
            break;
    }
    // Also reached for a value outside the enumerators, such as an integer cast to RequestFailure.
    return {};
}

}  // namespace web
