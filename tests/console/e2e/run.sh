#!/bin/sh
# The console's browser tests: run.sh CONSOLE_TEST_HOST [node --test options]
# Installs playwright-core (npm ci) on first use. Exits 77 (skipped) when node or chromium is
# missing, so that a machine without them still runs the rest of the tests.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?usage: run.sh path/to/console_test_host}
shift
chromium=${CHROMIUM:-/usr/bin/chromium}
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "skipped: node and npm (Node.js 20 or later) are needed for the browser tests"
  exit 77
fi
if [ ! -x "$chromium" ]; then
  echo "skipped: $chromium is missing (Debian package chromium)"
  exit 77
fi
# Two test runs at once (a build and its sanitizer build) install only once.
(
  flock 9
  if [ ! -d "$here/node_modules/playwright-core" ]; then
    cd "$here" && npm ci --no-audit --no-fund --loglevel=error
  fi
) 9>"$here/.install.lock"
export CHROMIUM="$chromium"
export CONSOLE_TEST_HOST="$host"
cd "$here"
exec node --test "$@" console.e2e.mjs
