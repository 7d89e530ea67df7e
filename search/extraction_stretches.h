// The stretches of a result page that the extraction pattern can match in, so the pattern engine,
// which holds its subject in UTF-16, is given about a megabyte of a large page at a time and never
// the parts where no result can be.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace search {

inline constexpr std::size_t kExtractionStretchBytes = std::size_t{1} << 20;

// Stretches of `pageText`, in order, each reaching to at least `stretchBytes` but the last. The
// extraction pattern finds in them, one after the other, exactly the matches it finds in the whole
// page: every match starts with "title":" (letter case ignored) and, as its title and link hold no
// quote but an escaped one, ends at the seventh quote after that start that no backslash escapes at
// the latest, so a cut where every match begun before has ended leaves each match whole; the parts
// between stretches hold no match.
std::vector<std::string_view> ExtractionStretches(std::string_view pageText,
                                                  std::size_t stretchBytes = kExtractionStretchBytes);

}  // namespace search
