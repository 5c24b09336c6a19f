#!/usr/bin/env bash
# Prints the time every build of these sources takes as its own
# (SOURCE_DATE_EPOCH): the one set in the environment, else the time of the
# last commit, or in an unpacked source archive the time of its newest file.
# The build date in the banner and the times in the zip come from it, so that
# anyone can rebuild the released bytes from the tag.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif in_own_clone; then
  git log -1 --format=%ct
else
  find . -path ./build -prune -o -type f -printf '%T@\n' | sort -n | tail -1 | cut -d. -f1
fi
