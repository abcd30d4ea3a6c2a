#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, from Debian's packages, in a temporary folder.
#
#   tests/server/postgres.sh start STATE   initdb and start it on a free loopback port; writes
#                                          the address (with the cluster's random password) to
#                                          STATE/url, readable by its owner only
#   tests/server/postgres.sh stop STATE    stop it and remove its folder
#
# PostgreSQL refuses to run as root: then the cluster belongs to "nobody".
set -euo pipefail
command="${1:?start or stop}"
state="${2:?state folder}"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "PostgreSQL's server programs are not installed (Debian package postgresql)" >&2
  exit 1
fi
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case "$command" in
start)
  mkdir -p "$state"
  if [ -f "$state/folder" ]; then "$0" stop "$state" || true; mkdir -p "$state"; fi
  folder="$(mktemp -d /tmp/brisko-postgres.XXXXXX)"
  echo "$folder" > "$state/folder"
  password="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  printf '%s\n' "$password" > "$folder/password"
  chmod 700 "$folder"
  chmod 600 "$folder/password"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$folder"
  as_owner "$bin/initdb" -D "$folder/data" -U brisko --pwfile="$folder/password" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 > "$folder/initdb.log"
  rm -f "$folder/password"
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    port=$((20000 + RANDOM % 40000))
    if as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c max_connections=200 -c max_pred_locks_per_transaction=1024" start > /dev/null; then
      umask 077
      echo "postgresql://brisko:$password@127.0.0.1:$port/postgres" > "$state/url"
      echo "PostgreSQL for the tests on 127.0.0.1:$port ($folder)"
      exit 0
    fi
    tail -n 3 "$folder/server.log" >&2 || true
  done
  echo "PostgreSQL did not start" >&2
  exit 1
  ;;
stop)
  [ -f "$state/folder" ] || exit 0
  folder="$(cat "$state/folder")"
  case "$folder" in /tmp/brisko-postgres.*) ;; *) echo "unexpected folder $folder" >&2; exit 1 ;; esac
  as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop > /dev/null || true
  rm -rf "$folder" "$state/url" "$state/folder"
  ;;
*)
  echo "start or stop" >&2
  exit 2
  ;;
esac
