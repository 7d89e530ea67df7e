// A loopback stand-in for the search service: a home page that sets cookies, result pages shaped
// like the real ones (older pages with each result's title and link in a data-tools attribute, in
// one of the ways those pages escape them; newer pages with each result written twice in embedded
// page data), redirect links answered with a 302 and a Location, the captcha site's pages, and a
// record of every request it got, in order. It answers http and https (a certificate of the test
// authority, which requests trust while the service lives). While it lives, connections to
// www.baidu.com and wappass.baidu.com on ports 80 and 443 go to it, so the program builds its real
// URLs and the real redirect prefix is exercised.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_connect_to.h"
#include "platform/http_trusted_test_ca.h"
#include "tests/support/loopback_server.h"

namespace testsupport {

// One result as the page carries it, in UTF-8.
struct FakeResult {
    std::string Title;
    std::string Url;
};

// One request as the service received it, with the scheme it came over.
struct ServiceRequest {
    std::string Scheme;  // "http" or "https"
    RecordedRequest Request;
};

// One search the service received, its query values decoded (UTF-8).
struct ReceivedSearch {
    std::string Wd;
    std::string Pn;
    std::optional<std::string> Gpc;
    std::string Target;  // the request target as sent
};

// Where the service listens: 0 for a free port the system picks, which the tests route the real host
// names to; a given port for a program of its own reached through the system's name lookup.
struct ServicePorts {
    int Http = 0;
    int Https = 0;
};

class FakeSearchService {
public:
    enum class PageKind {
        Results,               // the page of results
        Failure,               // the connection closes in the middle of the answer's head
        VerificationRedirect,  // a 302 to the older captcha page, http://wappass.baidu.com/...tuxing.html
        CaptchaRedirect,    // a 302 to https://wappass.baidu.com/...tuxing_v2.html, titled 登录百度账号
        VerificationTitle,  // a page titled 百度安全验证
    };

    // How a page writes each result's title and link.
    enum class PageShape {
        // Older pages: once per result, in its data-tools attribute.
        AsGiven,              // exactly as the test gives them, escapes and all
        PlainCharacters,      // string escapes for quotes and backslashes; "&" and "'" as references
        UnicodeEscapes,       // every non-ASCII character as \uXXXX and "/" as "\/"; "&" as "&amp;"
        CharacterReferences,  // string escapes with "\/", then & " < > ' as character references
        // Newer pages: twice per result, in <!--s-data:{...}--> comments, escaped as JSON with "\/"
        // and \uXXXX; the title's first word between the highlight marks \u0002 and \u0003, \u0001
        // between the characters of every other word. The container names the link in mu="..." and
        // its heading links to a redirect link.
        EmbeddedData,
        // Pages saved by browsers, and some answers: no title and link pair at all. Each result is a
        // container naming its real address in mu="..." with its title in an <h3> link to a redirect
        // link, the title's first word in <em>. Before the results: an ad without c-container, an ad
        // with data-tuiguang, an ad of class EC_result, and a card of the service's own with
        // mu="null".
        ResultCards,
    };

    explicit FakeSearchService(ServicePorts ports = {});
    ~FakeSearchService();
    FakeSearchService(const FakeSearchService&) = delete;
    FakeSearchService& operator=(const FakeSearchService&) = delete;

    // "http://www.baidu.com/link?url=" + id, and the address its 302 names by default.
    static std::string RedirectLink(std::string_view id);
    static std::string Target(std::string_view id);
    // The cookies the home page sets, as a cookie text in the order it sets them.
    static std::string HomeCookies();

    // The results of a page (1 for pn=0). By default ten results a page, titled "结果 P-I", each with
    // the redirect link of id "P-I".
    void SetResults(std::function<std::vector<FakeResult>(int page)> results);
    void SetPageKind(int page, PageKind kind);
    // Page `page` answers with a 302 to `location` instead.
    void SetPageRedirect(int page, std::string location);
    // Page `page` answers with `reply` instead: a page of a shape a test writes itself.
    void SetPageReply(int page, Reply reply);
    // The next `count` visits of the home page get no answer: the connection closes at once.
    void FailHomeVisits(int count);
    // The home page, or page `page` of results, is trickled out at `pace` from now on.
    void TrickleHomePage(TricklePace pace);
    void TricklePage(int page, TricklePace pace);
    // The shape of every result page from now on; AsGiven at the start.
    void SetPageShape(PageShape shape);
    // The answer to the redirect link of `id`, instead of the 302 to Target(id).
    void SetLinkReply(const std::string& id, Reply reply);
    // From now on the home page and result pages go gzip encoded to requests that accept gzip, as
    // the service sends them to a browser.
    void CompressPages(bool compress);
    // Runs on the server's thread when page `page` is asked for, before it is answered.
    void OnPageRequest(std::function<void(int page)> action);

    std::vector<ReceivedSearch> Searches() const;
    std::vector<int> PagesAsked() const;
    int LinkRequestCount() const;
    // Every request over either scheme, in the order they came.
    std::vector<ServiceRequest> ServiceRequests() const;
    std::vector<RecordedRequest> Requests() const;
    // How many requests came over either scheme; without copying them, for a benchmark's loop.
    std::size_t RequestCount() const;
    // The bytes of answers written over either scheme so far.
    std::size_t BytesSent() const { return server_.BytesSent() + tlsServer_.BytesSent(); }
    int Port() const { return server_.Port(); }
    int TlsPort() const { return tlsServer_.Port(); }
    // The connections accepted over http and over https, and the TLS handshakes, so far.
    int ConnectionCount() const { return server_.ConnectionCount(); }
    int TlsConnectionCount() const { return tlsServer_.ConnectionCount(); }
    int HandshakeCount() const { return tlsServer_.HandshakeCount(); }

    // The page the service serves for these results, as bytes on the wire; the "nothing found" page
    // for none.
    static std::string ResultPage(const std::vector<FakeResult>& results,
                                  PageShape shape = PageShape::AsGiven);

private:
    Reply Answer(const RecordedRequest& request, std::string_view scheme);
    Reply AnswerPlainly(const RecordedRequest& request, std::string_view scheme);
    Reply AnswerSearch(const RecordedRequest& request);
    Reply AnswerLink(const std::string& id);

    mutable std::mutex mutex_;
    std::function<std::vector<FakeResult>(int)> results_;
    std::map<int, PageKind> pageKinds_;
    std::map<int, std::string> pageRedirects_;
    std::map<int, Reply> pageReplies_;
    int homeFailuresLeft_ = 0;
    std::optional<TricklePace> homeTrickle_;
    std::map<int, TricklePace> pageTrickles_;
    PageShape pageShape_ = PageShape::AsGiven;
    bool compressPages_ = false;
    std::map<std::string, Reply> linkReplies_;
    std::function<void(int)> onPageRequest_;
    std::vector<ServiceRequest> received_;
    LoopbackServer server_;
    LoopbackServer tlsServer_;
    platform::http::testing::ScopedConnectTo routing_;
    platform::http::testing::ScopedTrustedTestCa trust_;
};

// A "302 Found" naming `location`.
Reply RedirectReply(std::string location);

// Decodes a URL query value: "%XX" to its byte, "+" to a blank.
std::string DecodeQueryValue(std::string_view value);

}  // namespace testsupport
