#!/usr/bin/env bash
# A throwaway PostgreSQL for the tests and the benchmarks: a cluster of its
# own in a fresh folder under /tmp, reached only through a Unix socket in that
# folder (no TCP), without fsync (its data need not survive the machine).
#
#   scripts/temp-postgres.sh start URI_FILE   starts it, writes its libpq URI to URI_FILE
#   scripts/temp-postgres.sh stop URI_FILE    stops it, removes its folder and URI_FILE
#
# Runs Debian's postgresql package (/usr/lib/postgresql/VERSION/bin). initdb
# refuses to run as root, so as root the cluster runs as the postgres user.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop URI_FILE" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
uri_file=$(realpath -m "$2")
# The postgres user may not be allowed into the caller's folder.
cd /

fail() {
  echo "temp-postgres: $*" >&2
  exit 1
}

# After a start that failed there is nothing to stop.
[ "$action" != stop ] || [ -f "$uri_file" ] || exit 0

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$bin" ] && [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ] ||
  fail "no PostgreSQL server in /usr/lib/postgresql/*/bin: install Debian's postgresql package (scripts/install-deps.sh)"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$action" in
start)
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || fail "running as root, but there is no postgres user to run the server as"
  fi
  # /tmp keeps the socket's path short (a Unix socket path holds about 100 bytes).
  folder=$(mktemp -d /tmp/gravcart-pg.XXXXXX)
  [ "$(id -u)" -ne 0 ] || chown postgres: "$folder"
  if ! as_owner "$bin/initdb" -D "$folder/data" -U gravcart --auth=trust --no-sync \
      --encoding=UTF8 --no-locale >"$folder/initdb.log" 2>&1; then
    cat "$folder/initdb.log" >&2
    rm -rf "$folder"
    fail "initdb failed"
  fi
  # Many test processes at once, each with a connection per thread.
  options="-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off"
  options+=" -c full_page_writes=off -c max_connections=400"
  if ! as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -o "$options" -w -t 60 \
      start >/dev/null; then
    cat "$folder/server.log" >&2 || true
    rm -rf "$folder"
    fail "the server did not start"
  fi
  echo "postgresql:///postgres?host=$folder&user=gravcart" >"$uri_file"
  ;;
stop)
  folder=$(sed -n 's/^.*host=\([^&]*\).*$/\1/p' "$uri_file")
  case "$folder" in
  /tmp/gravcart-pg.*) ;;
  *) fail "$uri_file names no folder of this script: $folder" ;;
  esac
  as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null || true
  rm -rf "$folder" "$uri_file"
  ;;
*)
  usage
  ;;
esac
