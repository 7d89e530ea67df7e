#!/usr/bin/env bash
# Fails when a product, test, benchmark or fuzz source is not formatted as the project's
# .clang-format says; clang-format names each file and line that differs.
#
#   tests/format/check_format.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

mapfile -d '' sources < <(find text platform regex web search ui app skin tests bench fuzz -type f \
  \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
clang-format --style=file --dry-run --Werror "${sources[@]}"
echo "${#sources[@]} sources are formatted"
