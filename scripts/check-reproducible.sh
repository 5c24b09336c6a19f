#!/usr/bin/env bash
# Builds the exe and the zip twice from the same sources, in two folders of
# different names and from a clean state each, and checks that both builds
# give the very bytes of the zip in build/windows/ (the one the test command
# checked, CI uploads and a tag publishes; scripts/check-package.sh builds
# it). All take their build date from scripts/source-date-epoch.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh

scripts/setup.sh
if in_own_clone; then
  in_clone=yes
else
  in_clone=no
fi
SOURCE_DATE_EPOCH=$(scripts/source-date-epoch.sh)
export SOURCE_DATE_EPOCH
work=$(mktemp -d "${TMPDIR:-/tmp}/bhg-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sources as they are now: in a clone the tracked files, committed or not;
# in an unpacked archive every file but the build folder.
build_in() {
  local source=$work/$1
  mkdir -p "$source"
  if [ "$in_clone" = yes ]; then
    git ls-files -z | xargs -0 tar -cf - | tar -xf - -C "$source"
  else
    tar -cf - --exclude=./build . | tar -xf - -C "$source"
  fi
  quiet cmake -S "$source" --preset windows -DBRENNHOLTZGATE_TESTS=OFF
  quiet cmake --build "$source/build/windows" --target Brennholtzgate package
}
build_in first
build_in second-with-a-longer-name

status=0
for file in bin/Brennholtzgate.exe "Brennholtzgate-*-win64.zip"; do
  # shellcheck disable=SC2086 # the zip's name is a pattern
  shipped=$(sha256sum build/windows/$file | cut -d' ' -f1)
  # shellcheck disable=SC2086
  first=$(sha256sum "$work"/first/build/windows/$file | cut -d' ' -f1)
  # shellcheck disable=SC2086
  second=$(sha256sum "$work"/second-with-a-longer-name/build/windows/$file | cut -d' ' -f1)
  if [ "$first" = "$second" ] && [ "$first" = "$shipped" ]; then
    echo "same bytes: $file ($first), as in build/windows/"
  else
    echo "builds differ: $file (build/windows/ $shipped; rebuilt $first, $second)" >&2
    status=1
  fi
done
exit "$status"
