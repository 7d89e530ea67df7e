#!/usr/bin/env bash
# Runs a command against the tests' fake search service, for a program without test hooks: in a
# network and a mount namespace of their own, where loopback is the only network, /etc/hosts sends
# www.baidu.com and wappass.baidu.com to 127.0.0.1 (the service listens on ports 80 and 443 there)
# and the system's CA bundle, which Debian's libcurl reads, holds the test authority too. The mounts
# end with the namespaces; the host's mount table is compared afterwards all the same.
#
#   tests/package/run_with_fake_service.sh SERVICE_PROGRAM RECORD_FILE COMMAND...
#
# SERVICE_PROGRAM is fake_service_program; RECORD_FILE gets its record of the requests it got. Ends
# with the command's status; 77 when the namespaces cannot be made here (nothing ran), 70 when the
# service failed or a mount was left on the host.
set -euo pipefail
PATH=$PATH:/usr/sbin:/sbin

bundle=/etc/ssl/certs/ca-certificates.crt

setup_failed() {
  echo "run_with_fake_service: $*" >&2
  exit 70
}

# Within the namespaces: loopback up, the service started, the two files mounted, the command run.
inside() {
  local work=$1 service=$2 record=$3
  shift 3
  ip link set lo up || setup_failed "cannot bring loopback up"
  mkfifo "$work/ready"
  "$service" "$work/ca.pem" "$record" >"$work/ready" &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null || true' EXIT
  # Held open to the end, so nothing the service prints later finds the pipe closed.
  exec 3<"$work/ready"
  local line=
  read -r line <&3 || true
  if [ "$line" != ready ]; then
    setup_failed "the fake service did not start"
  fi

  printf '127.0.0.1 localhost www.baidu.com wappass.baidu.com\n::1 localhost\n' >"$work/hosts"
  cat "$bundle" "$work/ca.pem" >"$work/bundle"
  mount --bind "$work/hosts" /etc/hosts || setup_failed "cannot mount over /etc/hosts"
  mount --bind "$work/bundle" "$bundle" || setup_failed "cannot mount over $bundle"

  local status=0 service_status=0
  "$@" || status=$?
  kill -TERM "$service_pid"
  wait "$service_pid" || service_status=$?
  trap - EXIT
  [ "$service_status" = 0 ] || setup_failed "the fake service ended with $service_status"
  exit "$status"
}

if [ "${1:-}" = --inside ]; then
  shift
  inside "$@"
fi

if [ $# -lt 3 ]; then
  echo "usage: run_with_fake_service.sh SERVICE_PROGRAM RECORD_FILE COMMAND..." >&2
  exit 64
fi
service=$(realpath "$1")
record=$(realpath -m "$2")
shift 2
[ -f "$bundle" ] || setup_failed "$bundle is missing; install ca-certificates"

# An ordinary user makes them inside a user namespace of their own, as root of that namespace. A
# chroot whose root is no mount point allows neither.
if unshare --net --mount true 2>/dev/null; then
  isolate=(unshare --net --mount)
elif unshare --user --map-root-user --net --mount true 2>/dev/null; then
  isolate=(unshare --user --map-root-user --net --mount)
else
  echo "run_with_fake_service: no network and mount namespaces can be made here" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mounts_here() {
  awk -v bundle="$bundle" '$5 == "/etc/hosts" || $5 == bundle' /proc/self/mountinfo
}
mounts_before=$(mounts_here)
status=0
"${isolate[@]}" bash "${BASH_SOURCE[0]}" --inside "$work" "$service" "$record" "$@" || status=$?
[ "$(mounts_here)" = "$mounts_before" ] || setup_failed "a mount was left on the host: $(mounts_here)"
exit "$status"
