#!/bin/sh
# The browser test against a real unit's console: run-unit.sh URL [SHOTS_DIR]
#   ./unit run ROOT &            # serves http://127.0.0.1:8800/?token=... (the token: ROOT/unit.token)
#   tests/console/e2e/run-unit.sh "http://127.0.0.1:8800/?token=$(cat ROOT/unit.token)" docs
set -eu
here=$(cd "$(dirname "$0")" && pwd)
url=${1:?usage: run-unit.sh URL_WITH_TOKEN [SHOTS_DIR]}
shots=${2:-}
# Two test runs at once (a build and its sanitizer build) install only once.
(
  flock 9
  if [ ! -d "$here/node_modules/playwright-core" ]; then
    cd "$here" && npm ci --no-audit --no-fund --loglevel=error
  fi
) 9>"$here/.install.lock"
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  shots=$(cd "$shots" && pwd)
fi
export UNIT_CONSOLE_URL="$url" CONSOLE_SHOTS="$shots" CHROMIUM="${CHROMIUM:-/usr/bin/chromium}"
cd "$here"
# One file after the other: both drive the same unit, which two at once would confuse.
status=0
node --test unit.e2e.mjs || status=$?
node --test unit-tools.e2e.mjs || status=$?
exit $status
