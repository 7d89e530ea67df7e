#!/usr/bin/env bash
# Checks the Debian package as a distribution would: its contents and dependencies, the menu entry,
# the AppStream file, the manual page, the completion and lintian; then unpacks it into a temporary
# folder and runs the program from there, against the tests' fake search service on loopback, which
# must keep the user's files in the user's own folders and write nothing beside itself.
#
#   tests/package/check_package.sh PACKAGE.deb FAKE_SERVICE_PROGRAM
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: check_package.sh PACKAGE.deb FAKE_SERVICE_PROGRAM" >&2
  exit 64
fi
deb=$(realpath "$1")
service=$(realpath "$2")
app_id=net.shisuiji.SearchCollector
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

step() {
  echo "== $*"
}

step "contents"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in \
  /usr/bin/search-collector \
  "/usr/share/applications/$app_id.desktop" \
  "/usr/share/metainfo/$app_id.metainfo.xml" \
  "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "/usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "/usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  /usr/share/man/man1/search-collector.1.gz \
  /usr/share/bash-completion/completions/search-collector \
  /usr/share/doc/search-collector/copyright \
  /usr/share/doc/search-collector/changelog.gz; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
grep -q '/search-collector/Skin.dll$' "$work/contents" || fail "the package lacks the skinning library"

step "control fields"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libcurl4 libpcre2-16-0 fonts-noto-cjk ca-certificates; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
[ "$(dpkg-deb -f "$deb" Section)" = net ] || fail "the section is not net"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"

step "desktop-file-validate"
desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "the menu entry is not valid"

step "appstreamcli validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the AppStream file is not valid"

step "man --warnings"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/search-collector.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page renders with warnings: $man_warnings"

step "bash -n"
bash -n "$usr/share/bash-completion/completions/search-collector" || fail "the completion does not parse"

step "lintian"
# Run as root it says so and goes on; its errors fail the check, warnings are named in the README.
lintian --fail-on error --allow-root "$deb" || fail "lintian found errors"

step "the unpacked program"
home="$work/home"
mkdir -p "$home"
run() {
  env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$@"
}
help_text=$(run "$usr/bin/search-collector" --help) || fail "--help failed"
grep -q -- "--keyword" <<<"$help_text" || fail "--help does not show the usage"

step "a run against the fake search service"
# A run with --settings makes and uses the user's configuration folder and keeps the service's
# cookies there. It runs against the fake search service, which the program reaches by the
# service's real names and trusts through the system's store, both changed only in namespaces of
# the run's own.
config="$home/.config/search-collector"
status=0
bash "$(dirname "$0")/run_with_fake_service.sh" "$service" "$work/record" \
  env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
  "$usr/bin/search-collector" --keyword kw --settings --output "$work/rows.csv" 2>"$work/stderr" ||
  status=$?
if [ "$status" = 77 ]; then
  # Where no mount namespace can be made (a chroot whose root is no mount point), a network of its
  # own where nothing answers is what is left: the page fails, after the options are saved.
  echo "no mount namespace can be made here: the run goes against no service, so only its folders are checked"
  if unshare --net true 2>/dev/null; then
    isolate=(unshare --net)
  elif unshare --user --map-root-user --net true 2>/dev/null; then
    isolate=(unshare --user --map-root-user --net)
  else
    isolate=()
  fi
  if [ ${#isolate[@]} -gt 0 ]; then
    status=0
    run "${isolate[@]}" "$usr/bin/search-collector" --keyword kw --settings --output "$work/rows.csv" \
      2>"$work/stderr" || status=$?
    [ "$status" = 1 ] || fail "the isolated run ended with $status, not 1: $(cat "$work/stderr")"
    [ -f "$config/config.ini" ] || fail "config.ini is not in $config"
    [ "$(stat -c %a "$config")" = 700 ] || fail "$config is not mode 700"
    [ -s "$work/rows.csv" ] || fail "no rows file was written"
  else
    echo "skipped: no network namespace can be made here"
  fi
else
  [ "$status" = 0 ] || fail "the run against the fake service ended with $status: $(cat "$work/stderr")"
  expected_links=$(for i in $(seq 1 10); do echo "http://target.example/1-$i"; done)
  links=$(tr -d '\r' <"$work/rows.csv" | grep -o 'http://target\.example/[^,"]*' || true)
  [ "$links" = "$expected_links" ] || fail "the rows do not hold the ten links of page 1: $links"
  [ -f "$config/config.ini" ] || fail "config.ini is not in $config"
  [ "$(stat -c %a "$config" 2>/dev/null)" = 700 ] || fail "$config is not mode 700"
  [ "$(stat -c %a "$config/cookies.txt" 2>/dev/null)" = 600 ] || fail "cookies.txt is missing or not mode 600"
  grep -q BAIDUID "$config/cookies.txt" 2>/dev/null || fail "cookies.txt does not keep BAIDUID"

  # The record: scheme, method, target and Cookie header of each request, tab separated.
  if [ -s "$work/record" ]; then
    echo "the fake service got:"
    cut -f 1-3 "$work/record"
    first=$(sed -n 1p "$work/record" | cut -f 1-3)
    [ "$first" = "$(printf 'https\tGET\t/')" ] || fail "the first request was not the home visit over https: $first"
    second=$(sed -n 2p "$work/record")
    [[ "$second" == "$(printf 'https\tGET\t/s?')"*wd=kw* ]] || fail "the second request was not the page over https: $second"
    [[ "$(cut -f 4 <<<"$second")" == *BAIDUID=* ]] || fail "the page did not carry the home visit's cookie"
    plain=$(awk -F '\t' '$1 != "https"' "$work/record")
    [ -z "$plain" ] || fail "requests went over plain http: $plain"
  else
    fail "the fake service got no request"
  fi
fi

# The window on the offscreen platform takes the package's library and writes nothing beside the
# executable; the skin file it writes at start goes once the skin is attached.
data="$home/.local/share/search-collector"
mkdir -p "$data"
echo 'QWidget { color: red; }' >"$data/normal.skin"
env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$usr/bin/search-collector" &
window=$!
for _ in $(seq 1 300); do
  [ -e "$data/normal.skin" ] || break
  sleep 0.1
done
if kill -0 "$window" 2>/dev/null; then
  [ -e "$data/normal.skin" ] && fail "the window did not attach its skin"
  grep -q "/search-collector/Skin.dll" "/proc/$window/maps" || fail "the window did not load the package's library"
  kill "$window"
else
  fail "the window ended at start"
fi
wait "$window" 2>/dev/null || true
[ "$(ls -A "$usr/bin")" = search-collector ] || fail "files were written beside the executable: $(ls -A "$usr/bin")"
[ -z "$(ls -A "$data")" ] || fail "the data folder keeps $(ls -A "$data")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the package passed every check"
