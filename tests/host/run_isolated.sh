#!/usr/bin/env bash
# Runs a command under a private X server, in a private network of its own (only loopback, so that
# a shop server there can take the program's built-in address while other runs use theirs).
#   run_isolated.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ "${BRISKO_ISOLATED:-}" != 1 ]; then
  exec env BRISKO_ISOLATED=1 unshare --map-root-user --net "$0" "$@"
fi
PATH="$PATH:/usr/sbin:/sbin" ip link set lo up
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$@"
