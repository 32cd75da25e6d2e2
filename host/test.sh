#!/usr/bin/env bash
# The desktop host under Xvfb (see host/selftest.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
exec node host/selftest.mjs
