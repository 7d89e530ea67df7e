// The fake search service: two LoopbackServers, plain and TLS, sharing a handler that plays the home
// page, the result pages, the redirect links and the captcha site.
#include "tests/support/fake_search_service.h"

#include "tests/support/compressed_body.h"
#include "tests/support/test_certificates.h"
#include "text/hex_digits.h"
#include "text/utf16_surrogates.h"

namespace testsupport {
namespace {

// The id after this prefix is taken raw by AnswerLink, with no decoding, and LinkRequestCount
// counts requests by this same prefix on either scheme.
constexpr std::string_view kLinkPath = "/link?url=";
constexpr std::string_view kCaptchaPath = "/static/captcha/tuxing.html";
// This path does not start with kCaptchaPath, because "_v2" differs where ".html" begins, so each
// captcha path reaches its own page in AnswerPlainly.
constexpr std::string_view kCaptchaV2Path = "/static/captcha/tuxing_v2.html";
// "/hop?to=" and an escaped address: a 302 to that address.
constexpr std::string_view kHopPath = "/hop?to=";
constexpr std::string_view kLandingPath = "/landing";

// The home page's Set-Cookie values, and the cookie each sets.
struct HomeCookie {
    std::string_view SetCookie;
    std::string_view Cookie;
};
// HomeReply sends these in this order and HomeCookies joins them in the same order, so a test can
// compare a whole Cookie header against HomeCookies().
constexpr HomeCookie kHomeCookies[] = {
    {"BAIDUID=0C5D4F1A8E2B7C3D9F6A1B2C3D4E5F60:FG=1; expires=Thu, 31-Dec-37 23:55:55 GMT; "
     "max-age=2147483647; "
     "path=/; domain=.baidu.com",
     "BAIDUID=0C5D4F1A8E2B7C3D9F6A1B2C3D4E5F60:FG=1"},
    {"BIDUPSID=0C5D4F1A8E2B7C3D9F6A1B2C3D4E5F60; expires=Thu, 31-Dec-37 23:55:55 GMT; max-age=2147483647; "
     "path=/; domain=.baidu.com",
     "BIDUPSID=0C5D4F1A8E2B7C3D9F6A1B2C3D4E5F60"},
    {"PSTM=1767225600; expires=Thu, 31-Dec-37 23:55:55 GMT; max-age=2147483647; path=/; domain=.baidu.com",
     "PSTM=1767225600"},
    {"H_PS_PSSID=60271_61027_61245_61289; path=/; expires=Sat, 01-Jan-28 00:00:00 GMT; domain=.baidu.com",
     "H_PS_PSSID=60271_61027_61245_61289"},
};

// What the service answers for a query with no results.
std::string NoResultsPage() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>kw_百度搜索</title></head><body>"
           "<div id=\"content_left\"><div "
           "class=\"nors\"><p>抱歉，未找到相关结果。</p></div></div></body></html>";
}

// Served for kCaptchaPath, which VerificationRedirect leads to, and directly for
// PageKind::VerificationTitle.
std::string VerificationPage() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>百度安全验证</title></head>"
           "<body><div class=\"timeout-title\">网络不给力，请稍后重试</div></body></html>";
}

// Served for kCaptchaV2Path, the page that CaptchaRedirect leads to over TLS.
std::string LoginPage() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>登录百度账号</title></head>"
           "<body><div class=\"pass-login\">请登录后继续</div></body></html>";
}

std::string HomePage() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>百度一下，你就知道</title></head>"
           "<body><form id=\"form\" action=\"/s\"><input name=\"wd\"></form></body></html>";
}

// Only the content type is set here; status, reason and mode keep Reply's defaults, and callers
// such as AnswerPlainly's 404 change them afterwards.
Reply HtmlReply(std::string body) {
    Reply reply;
    reply.Headers = {{"Content-Type", "text/html; charset=utf-8"}};
    reply.Body = std::move(body);
    return reply;
}

bool AcceptsGzip(const RecordedRequest& request) {
    // This is a substring test, so any Accept-Encoding value that contains "gzip" counts, whatever
    // its q-value.
    return request.Header("Accept-Encoding").find("gzip") != std::string::npos;
}

// The reply with its body gzip encoded, when it is sent whole.
Reply GzipEncoded(Reply reply) {
    // Redirects have an empty body and are left alone, and so is any reply whose Mode is not
    // Complete, such as the one built for PageKind::Failure.
    if (reply.Mode == ReplyMode::Complete && !reply.Body.empty()) {
        reply.Body = Compressed(reply.Body, Encoding::Gzip);
        reply.Headers.emplace_back("Content-Encoding", "gzip");
    }
    return reply;
}

Reply HomeReply() {
    Reply reply = HtmlReply(HomePage());
    for (const HomeCookie& cookie : kHomeCookies) {
        reply.Headers.emplace_back("Set-Cookie", cookie.SetCookie);
    }
    return reply;
}

// The byte that "%XX" at `pos` stands for; nullopt when no such escape starts there.
std::optional<std::uint32_t> PercentEscape(std::string_view value, std::size_t pos) {
    // The check needs two characters after the '%'. For "%4" at the end of a value it gives
    // nullopt, and DecodeQueryValue then copies the '%' as it is.
    if (value[pos] != '%' || pos + 2 >= value.size()) {
        return std::nullopt;
    }
    return text::HexValue(value.substr(pos + 1, 2));
}

// The values of a query string, by name.
std::map<std::string, std::string> QueryValues(std::string_view target) {
    std::map<std::string, std::string> values;
    std::size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return values;
    }
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        std::size_t equals = pair.find('=');
        std::string name(pair.substr(0, equals));
        // A name without '=' maps to "", and a repeated name keeps its last value. Only values are
        // decoded, never names. For example "/s?wd=qt&pn=10" gives {pn: "10", wd: "qt"}.
        values[name] = equals == std::string_view::npos ? "" : DecodeQueryValue(pair.substr(equals + 1));
        // A trailing '&' leaves an empty query, which ends the loop without adding an empty name.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    }
    return values;
}

// The code points of a UTF-8 test text; a byte that starts no character stands for U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 0;
        // A continuation byte in lead position (0x80–0xBF), or a sequence cut off by the end of
        // the text, yields one U+FFFD and moves on by a single byte.
        if (length == 0 || i + length > utf8.size()) {
            codePoints.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 or
        // 4. For example C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = U+00E9.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        codePoints.push_back(value);
        i += length;
    }
    return codePoints;
}

void AppendUtf8(char32_t c, std::string& out) {
    // This inverts CodePoints. For example U+00E9 is below 0x800, so it becomes 0xC0|0x03 and then
    // 0x80|0x29, which gives C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// "\uXXXX" for each UTF-16 unit of `c`, so a character beyond the BMP becomes a surrogate pair.
void AppendUnicodeEscapes(char32_t c, std::string& out) {
    auto appendUnit = [&out](char32_t unit) {
        out += "\\u" + text::HexDigits(unit, 4, text::HexCase::Lower);
    };
    if (c < text::kFirstSupplementaryCodePoint) {
        appendUnit(c);
        return;
    }
    const text::SurrogatePair pair = text::SurrogatesOf(c);
    appendUnit(pair.High);
    appendUnit(pair.Low);
}

// A text as a JavaScript string literal holds it: quotes, backslashes and line breaks escaped, and
// optionally "/" and every non-ASCII character (as UTF-16 units) too.
std::string ScriptEscaped(std::string_view utf8, bool escapeSlash, bool escapeNonAscii) {
    std::string out;
    for (char32_t c : CodePoints(utf8)) {
        // With escapeSlash, "a/b" becomes "a\/b". The quote and backslash are always escaped,
        // because the result sits between double quotes in JSON.
        if (c == '"' || c == '\\' || (c == '/' && escapeSlash)) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x80 && escapeNonAscii) {
            AppendUnicodeEscapes(c, out);
        } else {
            AppendUtf8(c, out);
        }
    }
    return out;
}

// A text with the characters of `special` (among & " < > ') as character references.
std::string HtmlEscaped(std::string_view text, std::string_view special) {
    std::string out;
    for (char c : text) {
        if (special.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Only '\'' reaches this branch when callers pass special sets drawn from the five
            // listed characters, as every call in this file does.
            default:
                out += "&#39;";
                break;
        }
    }
    return out;
}

// A title or link as the data-tools attribute of a page of `shape` carries it.
std::string AttributeText(std::string_view utf8, FakeSearchService::PageShape shape) {
    using Shape = FakeSearchService::PageShape;
    // The script escaping comes first and the HTML escaping second, so a reader of the page must
    // undo character references before the JSON escapes. The data-tools attribute is
    // single-quoted, so escaping "&'" is enough to keep it intact.
    switch (shape) {
        case Shape::AsGiven:
        case Shape::EmbeddedData:  // written by EmbeddedDataPage
        case Shape::ResultCards:   // written by ResultCardsPage
            return std::string(utf8);
        case Shape::PlainCharacters:
            return HtmlEscaped(ScriptEscaped(utf8, false, false), "&'");
        case Shape::UnicodeEscapes:
            return HtmlEscaped(ScriptEscaped(utf8, true, true), "&'");
        case Shape::CharacterReferences:
            return HtmlEscaped(ScriptEscaped(utf8, true, false), "&\"<>'");
    }
    // This is reached only for a value outside the enumerators.
    return std::string(utf8);
}

// A title as the embedded data of a newer page writes it: JSON escapes, the first word between the
// highlight marks, the word-piece mark between the characters of every other word.
std::string EmbeddedTitle(std::string_view utf8) {
    std::string out;
    std::size_t wordStart = 0;
    for (bool first = true;; first = false) {
        const std::size_t space = utf8.find(' ', wordStart);
        // When no space is left, space is npos and the length npos - wordStart is clamped by
        // substr, so the word runs to the end of the text.
        const std::string_view word = utf8.substr(wordStart, space - wordStart);
        if (first) {
            out += "\\u0002" + ScriptEscaped(word, true, true) + "\\u0003";
        } else {
            const std::vector<char32_t> characters = CodePoints(word);
            for (std::size_t i = 0; i < characters.size(); ++i) {
                std::string character;
                AppendUtf8(characters[i], character);
                out += (i == 0 ? "" : "\\u0001") + ScriptEscaped(character, true, true);
            }
        }
        if (space == std::string_view::npos) {
            return out;
        }
        out += ' ';
        wordStart = space + 1;
    }
}

// A title or link as the page's visible link carries it.
std::string ElementText(std::string_view utf8, FakeSearchService::PageShape shape) {
    // Every shape except AsGiven escapes all five characters, so the anchor's href and text stay
    // well formed whatever the title or URL holds.
    return shape == FakeSearchService::PageShape::AsGiven ? std::string(utf8) : HtmlEscaped(utf8, "&\"<>'");
}

int PageOf(const std::string& pn) {
    // pn is a result offset, 10 per page: "" gives 1, "10" gives 2, "20" gives 3, and "15" gives
    // 2. A non-numeric pn makes std::stoi throw.
    return pn.empty() ? 1 : std::stoi(pn) / 10 + 1;
}

std::vector<FakeResult> DefaultResults(int page) {
    std::vector<FakeResult> results;
    for (int i = 1; i <= 10; ++i) {
        std::string id = std::to_string(page) + "-" + std::to_string(i);
        // For page 2 the titles run "结果 2-1" to "结果 2-10", and the links are RedirectLink("2-1")
        // and so on. AnswerLink then redirects each of them to Target of the same id.
        results.push_back({"结果 " + id, FakeSearchService::RedirectLink(id)});
    }
    return results;
}

// A newer page: each result in a container whose page data holds its title and link twice.
std::string EmbeddedDataPage(const std::vector<FakeResult>& results) {
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>百度搜索</title></head><body>"
        "<div id=\"content_left\">\n";
    int id = 1;
    for (const FakeResult& result : results) {
        const std::string title = EmbeddedTitle(result.Title);
        const std::string url = ScriptEscaped(result.Url, true, true);
        // The visible anchor points at a redirect link with ids "e1", "e2", and so on, not at
        // result.Url. The result's own URL appears only in mu and in the two s-data comments.
        const std::string redirect = FakeSearchService::RedirectLink("e" + std::to_string(id));
        page += "<div class=\"result c-container xpath-log new-pmd\" srcid=\"1599\" id=\"" +
                std::to_string(id++) + "\" tpl=\"se_com_default\" mu=\"" + HtmlEscaped(result.Url, "&\"<>'") +
                "\">"
                "<!--s-data:{\"title\":\"" +
                title + "\",\"url\":\"" + url + "\",\"titleUrl\":\"" + ScriptEscaped(redirect, true, false) +
                "\",\"source\":{\"sitename\":\"example\"}}-->"
                "<div class=\"c-container\"><h3 class=\"c-title t\"><a href=\"" +
                redirect + "\" target=\"_blank\">" + HtmlEscaped(result.Title, "&\"<>'") +
                "</a></h3></div>"
                "<!--s-data:{\"log\":{\"tpl\":\"se_com_default\"},\"title\":\"" +
                title + "\",\"url\":\"" + url + "\"}--></div>\n";
    }
    return page + "</div></body></html>";
}

// A page of result containers without title and link pairs, ads and a card leading nowhere first.
std::string ResultCardsPage(const std::vector<FakeResult>& results) {
    // The three containers with ids 3001–3003 and the sp_realtime card come before any result. The
    // card's link uses id "op", which AnswerLink redirects to Target("op") unless SetLinkReply
    // overrides that id.
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>kw_百度搜索</title>"
        "<style>.content_none{padding:0}.c-container{margin:0}</style></head><body>"
        "<div id=\"content_left\">\n"
        "<div class=\"result\" id=\"3001\" mu=\"https://ad.example/a\"><h3><a href=\"https://ad.example/a\">"
        "广告一</a></h3></div>\n"
        "<div class=\"result c-container\" data-tuiguang=\"x\" id=\"3002\" mu=\"https://ad.example/b\">"
        "<h3><a href=\"https://ad.example/b\">广告二</a></h3></div>\n"
        "<div class=\"EC_result c-container\" id=\"3003\" mu=\"https://ad.example/c\"><h3><a "
        "href=\"https://ad.example/c\">广告三</a></h3></div>\n"
        "<div class=\"result-op c-container xpath-log\" tpl=\"sp_realtime\" mu=\"null\"><div "
        "class=\"c-container\"><h3 class=\"t\"><a "
        "href=\"http://www.baidu.com/link?url=op\">百度自己的卡片</a>"
        "</h3></div></div>\n";
    int id = 1;
    for (const FakeResult& result : results) {
        const std::size_t space = result.Title.find(' ');
        const std::string first = result.Title.substr(0, space);
        // rest keeps its leading space, so "结果 1-1" is written as "<em>结果</em> 1-1". A title
        // without a space is wrapped whole in <em>.
        const std::string rest = space == std::string::npos ? std::string() : result.Title.substr(space);
        page += "<div class=\"result c-container new-pmd\" srcid=\"1599\" id=\"" + std::to_string(id) +
                "\" tpl=\"se_com_default\" mu=\"" + HtmlEscaped(result.Url, "&\"<>'") +
                "\">\n  <div class=\"c-container\">\n    <h3 class=\"c-title t\">\n      <a href=\"" +
                FakeSearchService::RedirectLink("c" + std::to_string(id)) + "\" target=\"_blank\"><em>" +
                HtmlEscaped(first, "&\"<>'") + "</em>" + HtmlEscaped(rest, "&\"<>'") +
                "</a>\n    </h3>\n    <div class=\"c-abstract\">摘要</div>\n  </div>\n</div>\n";
        ++id;
    }
    return page + "</div></body></html>";
}

}  // namespace

Reply RedirectReply(std::string location) {
    // The reply has no body, so GzipEncoded leaves it unchanged even when compression is on.
    Reply reply;
    reply.Status = 302;
    reply.Reason = "Found";
    reply.Headers = {{"Location", std::move(location)}};
    return reply;
}

std::string DecodeQueryValue(std::string_view value) {
    std::string decoded;
    // '+' becomes a space and "%XX" becomes one byte, so "a%2Fb+c" decodes to "a/b c". Multi-byte
    // UTF-8 arrives as consecutive escaped bytes and is rebuilt byte by byte.
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '+') {
            decoded.push_back(' ');
        } else if (std::optional<std::uint32_t> byte = PercentEscape(value, i)) {
            decoded.push_back(static_cast<char>(*byte));
            i += 2;
        } else {
            decoded.push_back(value[i]);
        }
    }
    return decoded;
}

FakeSearchService::FakeSearchService(ServicePorts ports)
    : results_(DefaultResults),
      server_([this](const RecordedRequest& request) { return Answer(request, "http"); },
              LoopbackServer::Tls::Off, ports.Http),
      tlsServer_([this](const RecordedRequest& request) { return Answer(request, "https"); },
                 LoopbackServer::Tls::On, ports.Https),
      routing_({"www.baidu.com:80:127.0.0.1:" + std::to_string(server_.Port()),
                "wappass.baidu.com:80:127.0.0.1:" + std::to_string(server_.Port()),
                "www.baidu.com:443:127.0.0.1:" + std::to_string(tlsServer_.Port()),
                "wappass.baidu.com:443:127.0.0.1:" + std::to_string(tlsServer_.Port())}),
      trust_(TestCaPem()) {}

FakeSearchService::~FakeSearchService() = default;

std::string FakeSearchService::RedirectLink(std::string_view id) {
    return "http://www.baidu.com/link?url=" + std::string(id);
}

std::string FakeSearchService::Target(std::string_view id) {
    return "http://target.example/" + std::string(id);
}

std::string FakeSearchService::HomeCookies() {
    std::string cookies;
    for (const HomeCookie& cookie : kHomeCookies) {
        // Joined with "; " in table order, this gives the Cookie header value a client sends after
        // one home visit.
        cookies += (cookies.empty() ? "" : "; ") + std::string(cookie.Cookie);
    }
    return cookies;
}

void FakeSearchService::SetResults(std::function<std::vector<FakeResult>(int page)> results) {
    // mutex_ guards every setting because Answer and AnswerSearch read the settings under the same
    // lock, from the servers' handlers.
    std::lock_guard lock(mutex_);
    results_ = std::move(results);
}

void FakeSearchService::SetPageKind(int page, PageKind kind) {
    std::lock_guard lock(mutex_);
    // Per-page settings are keyed by the 1-based page that PageOf derives from pn, and a later
    // call for the same page replaces the earlier one.
    pageKinds_[page] = kind;
}

void FakeSearchService::SetPageRedirect(int page, std::string location) {
    std::lock_guard lock(mutex_);
    pageRedirects_[page] = std::move(location);
}

void FakeSearchService::SetPageReply(int page, Reply reply) {
    std::lock_guard lock(mutex_);
    pageReplies_[page] = std::move(reply);
}

void FakeSearchService::FailHomeVisits(int count) {
    std::lock_guard lock(mutex_);
    // Each of the next `count` visits to "/" is closed at once. AnswerPlainly takes one off per
    // visit, on either scheme.
    homeFailuresLeft_ = count;
}

void FakeSearchService::TrickleHomePage(TricklePace pace) {
    std::lock_guard lock(mutex_);
    homeTrickle_ = pace;
}

void FakeSearchService::TricklePage(int page, TricklePace pace) {
    std::lock_guard lock(mutex_);
    pageTrickles_[page] = pace;
}

void FakeSearchService::SetPageShape(PageShape shape) {
    std::lock_guard lock(mutex_);
    pageShape_ = shape;
}

void FakeSearchService::SetLinkReply(const std::string& id, Reply reply) {
    std::lock_guard lock(mutex_);
    linkReplies_[id] = std::move(reply);
}

void FakeSearchService::CompressPages(bool compress) {
    std::lock_guard lock(mutex_);
    compressPages_ = compress;
}

void FakeSearchService::OnPageRequest(std::function<void(int page)> action) {
    std::lock_guard lock(mutex_);
    onPageRequest_ = std::move(action);
}

std::vector<ReceivedSearch> FakeSearchService::Searches() const {
    std::vector<ReceivedSearch> searches;
    for (const RecordedRequest& request : Requests()) {
        if (!request.Target.starts_with("/s?")) {
            continue;
        }
        auto values = QueryValues(request.Target);
        // A missing wd or pn becomes "" through operator[], but Gpc stays nullopt unless the query
        // names gpc, so an absent gpc and an empty one can be told apart.
        ReceivedSearch search{values["wd"], values["pn"], std::nullopt, request.Target};
        if (values.contains("gpc")) {
            search.Gpc = values["gpc"];
        }
        searches.push_back(std::move(search));
    }
    return searches;
}

std::vector<int> FakeSearchService::PagesAsked() const {
    std::vector<int> pages;
    for (const ReceivedSearch& search : Searches()) {
        // With pn "" and then "10", an automatic run of two pages reads {1, 2}.
        pages.push_back(PageOf(search.Pn));
    }
    return pages;
}

int FakeSearchService::LinkRequestCount() const {
    int count = 0;
    for (const RecordedRequest& request : Requests()) {
        count += request.Target.starts_with(kLinkPath) ? 1 : 0;
    }
    return count;
}

std::vector<ServiceRequest> FakeSearchService::ServiceRequests() const {
    std::lock_guard lock(mutex_);
    // This returns a copy taken under the lock, so callers can walk it while the servers keep
    // recording.
    return received_;
}

std::vector<RecordedRequest> FakeSearchService::Requests() const {
    std::vector<RecordedRequest> requests;
    // Moving out is possible because the loop walks the temporary copy, not received_.
    for (ServiceRequest& received : ServiceRequests()) {
        requests.push_back(std::move(received.Request));
    }
    return requests;
}

std::size_t FakeSearchService::RequestCount() const {
    std::lock_guard lock(mutex_);
    // This counts every request, including home visits, redirect links and 404s, not only
    // searches.
    return received_.size();
}

std::string FakeSearchService::ResultPage(const std::vector<FakeResult>& results, PageShape shape) {
    // An empty list gives the no-results page whatever the shape.
    if (results.empty()) {
        return NoResultsPage();
    }
    if (shape == PageShape::EmbeddedData) {
        return EmbeddedDataPage(results);
    }
    if (shape == PageShape::ResultCards) {
        return ResultCardsPage(results);
    }
    std::string page =
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\">"
        "<title>百度搜索</title></head><body><div id=\"content_left\">\n";
    int id = 1;
    for (const FakeResult& result : results) {
        // In the default markup the anchor's href is the result's own URL, not a redirect link,
        // and ids start at 1 on every page.
        page += "<div class=\"result c-container\" id=\"" + std::to_string(id++) +
                "\" data-tools='{\"title\":\"" + AttributeText(result.Title, shape) + "\",\"url\":\"" +
                AttributeText(result.Url, shape) + "\"}'><h3 class=\"t\"><a href=\"" +
                ElementText(result.Url, shape) + "\" target=\"_blank\">" + ElementText(result.Title, shape) +
                "</a></h3></div>\n";
    }
    return page + "</div></body></html>";
}

Reply FakeSearchService::Answer(const RecordedRequest& request, std::string_view scheme) {
    bool compress = false;
    {
        std::lock_guard lock(mutex_);
        compress = compressPages_ && AcceptsGzip(request);
    }
    Reply reply = AnswerPlainly(request, scheme);
    // Only the home page and search pages may be compressed. Link, captcha, hop and 404 replies
    // never are, even when gzip is accepted.
    const bool isPage = request.Target == "/" || request.Target.starts_with("/s?");
    return compress && isPage ? GzipEncoded(std::move(reply)) : reply;
}

Reply FakeSearchService::AnswerPlainly(const RecordedRequest& request, std::string_view scheme) {
    bool failHome = false;
    std::optional<TricklePace> homeTrickle;
    {
        std::lock_guard lock(mutex_);
        // Every request is recorded with its scheme before it is answered, including those that
        // are then failed or not found.
        received_.push_back({std::string(scheme), request});
        if (request.Target == "/" && homeFailuresLeft_ > 0) {
            --homeFailuresLeft_;
            failHome = true;
        }
        homeTrickle = homeTrickle_;
    }
    const std::string& target = request.Target;
    if (target == "/") {
        Reply closed;
        closed.Mode = ReplyMode::CloseAtOnce;
        // A failure due on this visit takes precedence over trickling, and the failure is counted
        // on the visit it applies to.
        return failHome ? closed : homeTrickle ? Trickled(HomeReply(), *homeTrickle) : HomeReply();
    }
    if (target.starts_with("/s?")) {
        return AnswerSearch(request);
    }
    if (target.starts_with(kLinkPath)) {
        return AnswerLink(target.substr(kLinkPath.size()));
    }
    if (target.starts_with(kCaptchaPath)) {
        return HtmlReply(VerificationPage());
    }
    if (target.starts_with(kCaptchaV2Path)) {
        return HtmlReply(LoginPage());
    }
    if (target.starts_with(kHopPath)) {
        // The rest of the target is decoded into the Location, so "/hop?to=a%2Fb" redirects to
        // "a/b".
        return RedirectReply(DecodeQueryValue(std::string_view(target).substr(kHopPath.size())));
    }
    if (target.starts_with(kLandingPath)) {
        return HtmlReply("<!DOCTYPE html><html><head><title>百度一下</title></head><body></body></html>");
    }
    Reply notFound = HtmlReply("<html><title>404</title></html>");
    notFound.Status = 404;
    notFound.Reason = "Not Found";
    return notFound;
}

Reply FakeSearchService::AnswerSearch(const RecordedRequest& request) {
    const int page = PageOf(QueryValues(request.Target)["pn"]);
    std::function<void(int)> onPageRequest;
    std::function<std::vector<FakeResult>(int)> results;
    PageKind kind = PageKind::Results;
    PageShape shape = PageShape::AsGiven;
    std::optional<std::string> redirect;
    std::optional<Reply> pageReply;
    std::optional<TricklePace> trickle;
    {
        std::lock_guard lock(mutex_);
        // Everything this request needs is copied under the lock, so the reply is built from one
        // consistent snapshot.
        if (auto found = pageTrickles_.find(page); found != pageTrickles_.end()) {
            trickle = found->second;
        }
        onPageRequest = onPageRequest_;
        results = results_;
        shape = pageShape_;
        if (auto found = pageKinds_.find(page); found != pageKinds_.end()) {
            kind = found->second;
        }
        if (auto found = pageRedirects_.find(page); found != pageRedirects_.end()) {
            redirect = found->second;
        }
        if (auto found = pageReplies_.find(page); found != pageReplies_.end()) {
            pageReply = found->second;
        }
    }
    if (onPageRequest) {
        // The callback runs outside the lock, so it may call the setters without deadlocking.
        // Settings it changes apply from the next request, because this one's snapshot is already
        // taken.
        onPageRequest(page);
    }
    // The order of precedence is redirect, then the fixed page reply, then the page kind, then
    // results. For example, a page given both a redirect and PageKind::Failure gets the redirect.
    if (redirect) {
        return RedirectReply(*redirect);
    }
    if (pageReply) {
        return *pageReply;
    }
    switch (kind) {
        case PageKind::Failure: {
            // Closed after a part of the head: a connection closed before any answer may only have
            // been closed while idle, and a client asks again on a new one.
            Reply reply;
            reply.RawHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
            reply.Mode = ReplyMode::CutMidBody;
            return reply;
        }
        case PageKind::VerificationRedirect:
            return RedirectReply("http://wappass.baidu.com" + std::string(kCaptchaPath) +
                                 "?&logid=1&ak=x&backurl=http%3A%2F%2Fwww.baidu.com%2Fs");
        case PageKind::CaptchaRedirect:
            // The https target reaches tlsServer_, which answers kCaptchaV2Path with LoginPage.
            return RedirectReply("https://wappass.baidu.com" + std::string(kCaptchaV2Path) +
                                 "?&logid=7316542&ak=c27bbc89afca0463650ac9bde68ebe06&backurl=https%3A%2F%2F"
                                 "www.baidu.com%2Fs%3Fwd%3Dkw&ext=x");
        case PageKind::VerificationTitle:
            return HtmlReply(VerificationPage());
        case PageKind::Results:
            break;
    }
    // The result pages refresh a cookie of their own, as the service's do.
    Reply reply = HtmlReply(ResultPage(results(page), shape));
    // The cookie's value is the page number, so page 2 sets BDSVRTM=2 and a test can see which
    // page set it last.
    reply.Headers.emplace_back("Set-Cookie", "BDSVRTM=" + std::to_string(page) + "; path=/");
    // Trickling applies only to result pages, never to redirects, fixed replies or other kinds.
    return trickle ? Trickled(std::move(reply), *trickle) : reply;
}

Reply FakeSearchService::AnswerLink(const std::string& id) {
    {
        std::lock_guard lock(mutex_);
        if (auto found = linkReplies_.find(id); found != linkReplies_.end()) {
            // The stored reply is copied out, so every request for that id gets the same reply.
            return found->second;
        }
    }
    // Without an override, each id is redirected to its Target, which tests can compare with the
    // URL the client resolves.
    return RedirectReply(Target(id));
}

}  // namespace testsupport
