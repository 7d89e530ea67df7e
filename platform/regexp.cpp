// The engine object, its match collection and Replace. The pattern is compiled on first use after a
// change of pattern or settings and kept for the following Execute and Replace calls.
#include "platform/regexp.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/regexp_pcre.h"
#include "platform/regexp_replacement.h"

namespace platform {

// An index outside the groups gives nullopt, while a group that took no part, or a pair whose
// start lies after its end, gives an empty string.
std::optional<std::u16string_view> SubMatchList::Item(int index) const {
    if (index < 0 || index >= groupCount_) {
        return std::nullopt;
    }
    std::size_t start = offsets_[2 * index];
    std::size_t end = offsets_[2 * index + 1];
    if (start == PCRE2_UNSET || end == PCRE2_UNSET || start > end) {
        return std::u16string_view();
    }
    return subject_.substr(start, end - start);
}

// Each match takes 2 * (groupCount + 1) offsets: start and end of the whole match, then of each
// group. With 2 groups a match takes 6 entries, and the third match starts at entry 12.
MatchCollection::MatchCollection(std::shared_ptr<const std::u16string> subject, int groupCount)
    : subject_(std::move(subject)),
      groupCount_(groupCount),
      stride_(2 * (static_cast<std::size_t>(groupCount) + 1)) {}

// A collection of more than INT_MAX matches reports INT_MAX.
int MatchCollection::Count() const {
    std::size_t count = offsets_.size() / stride_;
    return count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

std::optional<Match> MatchCollection::Item(int index) const {
    if (index < 0 || index >= Count()) {
        return std::nullopt;
    }
    return Match(*subject_, offsets_.data() + static_cast<std::size_t>(index) * stride_, groupCount_);
}

// Copies one stride of Scan's offsets, since the library overwrites them with the next match.
void MatchCollection::Append(const std::size_t* offsets) {
    offsets_.insert(offsets_.end(), offsets, offsets + stride_);
}

RegExp::RegExp() = default;
RegExp::~RegExp() = default;

void RegExp::SetPattern(std::u16string_view pattern) {
    pattern_ = pattern;
    SettingsChanged();
}

void RegExp::SetIgnoreCase(bool ignoreCase) {
    ignoreCase_ = ignoreCase;
    SettingsChanged();
}

void RegExp::SetMultiline(bool multiline) {
    multiline_ = multiline;
    SettingsChanged();
}

// Global is applied when matching, not compiled into the pattern.
void RegExp::SetGlobal(bool global) {
    global_ = global;
}

// Dropping the compiled pattern makes the next Compiled call compile again with the new settings.
void RegExp::SettingsChanged() {
    compiled_.reset();
    compileTried_ = false;
}

// Compiles at most once per pattern and settings. A pattern the library rejects is remembered as
// tried, so later calls return nullptr without compiling it again.
const pcre::CompiledPattern* RegExp::Compiled() {
    if (!compileTried_) {
        compiled_ = pcre::Compile(pattern_, {.IgnoreCase = ignoreCase_, .Multiline = multiline_});
        compileTried_ = true;
    }
    return compiled_.get();
}

// The subject is shared so the matches can keep views into it after the caller's copy goes. A scan
// cut off by its limits keeps the matches found so far and marks the collection incomplete.
std::unique_ptr<MatchCollection> RegExp::Execute(std::shared_ptr<const std::u16string> subject) {
    const pcre::CompiledPattern* compiled = Compiled();
    if (compiled == nullptr || !subject) {
        return nullptr;
    }
    auto matches = std::make_unique<MatchCollection>(subject, compiled->GroupCount);
    pcre::ScanEnd end = pcre::Scan(*compiled, *subject, global_,
                                   [&matches](const std::size_t* offsets) { matches->Append(offsets); });
    if (end == pcre::ScanEnd::LimitReached) {
        matches->MarkIncomplete();
    }
    return matches;
}

std::unique_ptr<MatchCollection> RegExp::Execute(std::u16string_view subject) {
    return Execute(std::make_shared<const std::u16string>(subject));
}

std::optional<std::u16string> RegExp::Replace(std::u16string_view subject, std::u16string_view replacement) {
    const pcre::CompiledPattern* compiled = Compiled();
    if (compiled == nullptr) {
        return std::nullopt;
    }
    std::u16string out;
    std::size_t copiedUpTo = 0;
    // copiedUpTo is where the subject stops being copied. A match that starts before it adds no
    // text of its own between matches. After a scan cut off by its limits, the rest of the subject
    // is copied unchanged.
    pcre::Scan(*compiled, subject, global_, [&](const std::size_t* offsets) {
        if (offsets[0] >= copiedUpTo) {
            out.append(subject.substr(copiedUpTo, offsets[0] - copiedUpTo));
        }
        AppendReplacement(out, replacement, subject, offsets, compiled->GroupCount);
        copiedUpTo = std::max(copiedUpTo, offsets[1]);
    });
    out.append(subject.substr(copiedUpTo));
    return out;
}

}  // namespace platform
