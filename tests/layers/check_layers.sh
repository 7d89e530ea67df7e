#!/usr/bin/env bash
# Fails when product code includes a header of a layer above its own, naming the file and line.
# Dependencies point one way, text < platform < regex < web < search < ui < app, and skin stands
# alone; product code never includes test code. Within app/, only the window's start (startup.*,
# main.cpp) may use ui/: the command line runs without widget code.
#
#   tests/layers/check_layers.sh [SOURCE_ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

layers=(text platform regex web search ui app)
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

violations=0
for layer in "${layers[@]}" skin; do
  [ -d "$layer" ] || continue
  own=$(rank_of "$layer")
  while IFS= read -r -d '' file; do
    while IFS=: read -r line include; do
      target=${include%%/*}
      if [ "$target" = "$include" ]; then
        continue  # a header beside the file, in its own folder
      fi
      other=$(rank_of "$target")
      allowed=yes
      if [ "$layer" = skin ]; then
        [ "$target" = skin ] || allowed=no
      elif [ "$target" = skin ] || [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
        allowed=no
      elif [ "$layer" = app ] && [ "$target" = ui ]; then
        case "$file" in
          app/startup.* | app/main.cpp) ;;
          *) allowed=no ;;
        esac
      fi
      if [ "$allowed" = no ]; then
        echo "$file:$line: $layer/ includes \"$include\", a header of a layer it may not use" >&2
        violations=$((violations + 1))
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
               sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
  done < <(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.def' \) -print0 | sort -z)
done

if [ "$violations" -gt 0 ]; then
  echo "$violations include(s) against the layers" >&2
  exit 1
fi
echo "every include follows the layers"
