// Conversions between program text (GB18030), UTF-16, UTF-8 and the charsets web pages declare.
// ASCII runs are copied directly; only the runs of other characters go through iconv, so mostly
// ASCII pages convert at memory speed.
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "text/ascii_case.h"
#include "text/blanks.h"
#include "text/character_length.h"

namespace platform::codepage {
namespace {

// GB18030 is the charset of program text; every Text function converts to or from it.
constexpr const char* kProgramCharset = "GB18030";
// The UTF-16 byte order matches this machine's char16_t, so iconv's output bytes can be
// reinterpreted directly as char16_t units.
constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacementCharacter = u'\uFFFD';

// One iconv descriptor, closed when its owner goes out of scope.
class IconvHandle {
public:
    // iconv_open returns (iconv_t)-1 on failure. Valid() tests for that value, and the destructor
    // closes only a valid descriptor.
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (Valid()) {
            iconv_close(cd_);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts `input` with `cd`, appending to `out`. At a malformed or truncated sequence, `replace` is
// appended and one input unit of `step` bytes is skipped, so the rest is still converted.
template <typename Out>
void ConvertAll(iconv_t cd, std::string_view input, std::size_t step, Out& out,
                const typename Out::value_type* replace, std::size_t replaceLength) {
    using Unit = typename Out::value_type;
    // Output goes through a 16 KB buffer. E2BIG only means the buffer filled: its bytes are
    // appended and the loop calls iconv again on the remaining input.
    std::array<char, 16384> buffer;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // errno is read at once, before append can call anything that changes it.
        int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        std::size_t produced = buffer.size() - outLeft;
        // produced counts bytes, so for UTF-16 output it is divided by 2 to get whole char16_t
        // units.
        out.append(reinterpret_cast<const Unit*>(buffer.data()), produced / sizeof(Unit));
        // Example: GB18030 input ending in a lone 0x81 gives EINVAL. One U+FFFD is appended, one
        // byte is skipped, inLeft becomes 0, and the loop ends.
        if (error == EILSEQ || error == EINVAL) {
            out.append(replace, replaceLength);
            std::size_t skip = std::min(step, inLeft);
            in += skip;
            inLeft -= skip;
            // Resets the shift state after a skip, so the next sequence starts fresh.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            // Any other error stops the conversion, and the rest of the input is dropped.
            break;
        }
    }
}

bool IsAscii(unsigned char byte) {
    return byte < 0x80;
}

// End of the run of non-ASCII characters of program text that starts at `pos`.
std::size_t NonAsciiRunEnd(std::string_view text, std::size_t pos) {
    // It steps by CharacterLength, not byte by byte, because a GB18030 trail byte may fall in the
    // ASCII range. A byte-by-byte scan would split such a character into two runs.
    while (pos < text.size() && !IsAscii(static_cast<unsigned char>(text[pos]))) {
        pos += text::CharacterLength(text, pos);
    }
    // CharacterLength can step past the end on a truncated last character, so the end is clamped
    // to the text size.
    return std::min(pos, text.size());
}

// Appends the ASCII run of `text` that starts at `pos`; returns where it ends.
std::size_t AppendAsciiRun(std::string_view text, std::size_t pos, std::u16string& out) {
    // Each byte below 0x80 widens to the char16_t of the same value, so ASCII needs no iconv call.
    std::size_t end = pos;
    while (end < text.size() && IsAscii(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    std::size_t old = out.size();
    out.resize(old + (end - pos));
    std::copy(text.begin() + pos, text.begin() + end, out.begin() + old);
    return end;
}

std::size_t AppendAsciiRun(std::u16string_view units, std::size_t pos, std::string& out) {
    std::size_t end = pos;
    // Each unit below 0x80 narrows to one byte of the same value.
    while (end < units.size() && units[end] < 0x80) {
        ++end;
    }
    std::size_t old = out.size();
    out.resize(old + (end - pos));
    std::copy(units.begin() + pos, units.begin() + end, out.begin() + old);
    return end;
}

// Converts program text or UTF-8 to UTF-16 with `cd`, with an ASCII fast path.
std::u16string ToUtf16(std::string_view text, const IconvHandle& cd, bool gbRuns) {
    std::u16string out;
    out.reserve(text.size());
    if (cd.Valid()) {
        // Returns a reused descriptor, such as a Utf16Codec's, to its initial state before a new
        // text.
        iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = AppendAsciiRun(text, pos, out);
        if (pos == text.size()) {
            break;
        }
        // In UTF-8 no byte of a multibyte sequence is below 0x80. So for UTF-8 the run is simply
        // every byte at or above 0x80.
        std::size_t end = gbRuns ? NonAsciiRunEnd(text, pos) : pos;
        if (!gbRuns) {
            while (end < text.size() && !IsAscii(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
        if (cd.Valid()) {
            ConvertAll(cd.Get(), text.substr(pos, end - pos), 1, out, &kReplacementCharacter, 1);
        } else {
            // Without a descriptor, each byte of the run becomes one U+FFFD.
            out.append(end - pos, kReplacementCharacter);
        }
        pos = end;
    }
    return out;
}

std::u16string ToUtf16(std::string_view text, const char* from, bool gbRuns) {
    IconvHandle cd(kUtf16Native, from);
    return ToUtf16(text, cd, gbRuns);
}

// Converts UTF-16 to program text or UTF-8 with `cd`, with an ASCII fast path.
std::string FromUtf16(std::u16string_view units, const IconvHandle& cd, std::string_view replacement) {
    std::string out;
    out.reserve(units.size());
    if (cd.Valid()) {
        iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    std::size_t pos = 0;
    while (pos < units.size()) {
        pos = AppendAsciiRun(units, pos, out);
        if (pos == units.size()) {
            break;
        }
        std::size_t end = pos;
        // Surrogates are at or above 0xD800, so both halves of a pair fall in the same run and
        // reach iconv together.
        while (end < units.size() && units[end] >= 0x80) {
            ++end;
        }
        std::string_view run(reinterpret_cast<const char*>(units.data() + pos),
                             (end - pos) * sizeof(char16_t));
        if (cd.Valid()) {
            // A step of 2 bytes skips one UTF-16 unit after a unit that cannot be converted.
            ConvertAll(cd.Get(), run, sizeof(char16_t), out, replacement.data(), replacement.size());
        } else {
            // Without a descriptor, each unit of the run becomes one replacement.
            for (std::size_t i = pos; i < end; ++i) {
                out.append(replacement);
            }
        }
        pos = end;
    }
    return out;
}

std::string FromUtf16(std::u16string_view units, const char* to, std::string_view replacement) {
    IconvHandle cd(to, kUtf16Native);
    return FromUtf16(units, cd, replacement);
}

bool IsCharsetNameCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The iconv name for a charset label, or empty when the label cannot be a charset name at all.
std::string IconvNameFor(std::string_view label) {
    // Labels are trimmed and folded to lower case before matching. Example: " UTF-8 " becomes
    // "utf-8" and maps to UTF-8, while "utf 8" holds a blank and returns empty.
    std::string name = text::FoldAscii(text::Trim(label, text::kSpaceAndTab));
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsCharsetNameCharacter)) {
        return {};
    }
    // Several labels map to the same iconv charset: the GB family to GB18030, Latin-1 and ASCII
    // labels to WINDOWS-1252, and plain utf-16 to little-endian UTF-16.
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"utf8", "UTF-8"},
        {"utf-8", "UTF-8"},
        {"unicode-1-1-utf-8", "UTF-8"},
        {"gbk", "GB18030"},
        {"gb2312", "GB18030"},
        {"x-gbk", "GB18030"},
        {"cp936", "GB18030"},
        {"ms936", "GB18030"},
        {"windows-936", "GB18030"},
        {"gb_2312", "GB18030"},
        {"gb_2312-80", "GB18030"},
        {"csgb2312", "GB18030"},
        {"euc-cn", "GB18030"},
        {"x-euc-cn", "GB18030"},
        {"chinese", "GB18030"},
        {"iso-ir-58", "GB18030"},
        {"gb18030", "GB18030"},
        {"big5", "BIG5-HKSCS"},
        {"big5-hkscs", "BIG5-HKSCS"},
        {"x-x-big5", "BIG5-HKSCS"},
        {"cn-big5", "BIG5-HKSCS"},
        {"shift_jis", "CP932"},
        {"shift-jis", "CP932"},
        {"sjis", "CP932"},
        {"x-sjis", "CP932"},
        {"ms_kanji", "CP932"},
        {"windows-31j", "CP932"},
        {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},
        {"euc-jp", "EUC-JP"},
        {"iso-8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"},
        {"l1", "WINDOWS-1252"},
        {"ascii", "WINDOWS-1252"},
        {"us-ascii", "WINDOWS-1252"},
        {"iso8859-1", "WINDOWS-1252"},
        {"windows-1252", "WINDOWS-1252"},
        {"cp1252", "WINDOWS-1252"},
        {"utf-16", "UTF-16LE"},
        {"utf-16le", "UTF-16LE"},
        {"utf-16be", "UTF-16BE"},
    };
    for (const auto& [alias, iconvName] : kAliases) {
        if (name == alias) {
            return std::string(iconvName);
        }
    }
    // A well-formed label with no alias goes to iconv as folded. If iconv_open refuses it,
    // DecodeCharset returns nullopt.
    return name;
}

}  // namespace

std::u16string TextToUtf16(std::string_view text) {
    return ToUtf16(text, kProgramCharset, true);
}

std::string Utf16ToText(std::u16string_view units) {
    // Only the units before the first NUL are converted. With no NUL, find gives npos and the
    // whole input is kept.
    return FromUtf16(units.substr(0, units.find(u'\0')), kProgramCharset, "?");
}

std::string TextToUtf8(std::string_view text) {
    std::u16string units = TextToUtf16(text);
    return FromUtf16(units, "UTF-8", "\xEF\xBF\xBD");
}

std::string Utf8ToText(std::string_view utf8) {
    // gbRuns is false because UTF-8 runs are found byte by byte, not with the GB18030 character
    // length.
    return FromUtf16(ToUtf16(utf8, "UTF-8", false), kProgramCharset, "?");
}

std::optional<std::string> DecodeCharset(std::string_view bytes, std::string_view charsetName) {
    std::string iconvName = IconvNameFor(charsetName);
    if (iconvName.empty()) {
        return std::nullopt;
    }
    // UTF-8 takes the path with the ASCII shortcut. Other charsets convert the whole input through
    // iconv, then go from UTF-16 to program text.
    if (iconvName == "UTF-8") {
        return Utf8ToText(bytes);
    }
    IconvHandle cd(kUtf16Native, iconvName.c_str());
    if (!cd.Valid()) {
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(bytes.size());
    ConvertAll(cd.Get(), bytes, 1, units, &kReplacementCharacter, 1);
    return FromUtf16(units, kProgramCharset, "?");
}

// Both descriptors are opened once per codec and reused by every call. Each call resets their
// state before converting.
struct Utf16Codec::Descriptors {
    IconvHandle ProgramToUtf16{kUtf16Native, kProgramCharset};
    IconvHandle Utf16ToProgram{kProgramCharset, kUtf16Native};
};

Utf16Codec::Utf16Codec() : descriptors_(std::make_unique<Descriptors>()) {}
Utf16Codec::~Utf16Codec() = default;

std::u16string Utf16Codec::ToUtf16(std::string_view text) const {
    return platform::codepage::ToUtf16(text, descriptors_->ProgramToUtf16, true);
}

std::string Utf16Codec::ToText(std::u16string_view units) const {
    // Like Utf16ToText, it stops at the first NUL unit.
    return FromUtf16(units.substr(0, units.find(u'\0')), descriptors_->Utf16ToProgram, "?");
}

}  // namespace platform::codepage
