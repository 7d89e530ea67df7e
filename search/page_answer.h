// What kind of answer a result page request brought: a page to read, a failure, or the service's
// verification page that it sends instead of results once it suspects a robot.
#pragma once

#include <string_view>

#include "web/web_request.h"

namespace search {

enum class PageAnswer {
    Page,          // a 2xx answer: its text is read for results
    Failed,        // no answer, or an error status: the engine's message says which
    Verification,  // the service's robot check, in any of the forms below
};

// `pageText` is the program text WebRequest returned, `outputs` what it reported; the title is read
// from `outputs.ResponseBytes` when the caller asked for them, else from `pageText`. A robot check
// is any of: the captcha site at any hop of the redirects; a page whose head's title is "百度安全验证";
// a page with an element of a class starting with "passMod_" (the slider dialog) or of the class
// "timeout-button" (the "网络不给力" page), whatever its title; a page whose script or meta refresh
// sends the browser to the captcha site. The verification title written elsewhere (a script, a
// comment, an SVG image, a result) is no robot check.
PageAnswer ClassifyPageAnswer(std::string_view pageText, const web::WebRequestOutputs& outputs);

// Whether a page from which no result was read is the service's "nothing found" page: it carries an
// element of the class "nors", or one of the texts "抱歉，未找到相关结果" or "很抱歉，没有找到与".
bool IsNoResultsPage(std::string_view pageText);

}  // namespace search
