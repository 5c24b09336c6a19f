#!/usr/bin/env bash
# Builds the zip and checks what users get: exactly the exe, README.md and
# LICENSE; an exe without debug sections that needs no DLL beyond those every
# Windows has. The checks look at the exe inside the zip, not at the build's.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
. scripts/common.sh

quiet cmake --build --preset windows --target package
zip=$(ls build/windows/Brennholtzgate-*-win64.zip)
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
if [ "$listing" != "Brennholtzgate.exe LICENSE README.md " ]; then
  echo "unexpected contents of $zip: $listing" >&2
  exit 1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$zip")
exe=$unpacked/Brennholtzgate.exe

debug_sections=$(x86_64-w64-mingw32-objdump -h "$exe" | awk '$2 ~ /^\.debug/ { print $2 }')
if [ -n "$debug_sections" ]; then
  echo "the packaged Brennholtzgate.exe carries debug sections:" "$debug_sections" >&2
  exit 1
fi

# An objdump that fails or finds no DLL at all proves nothing: every Windows
# program imports at least KERNEL32.dll.
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
if [ -z "$dlls" ]; then
  echo "objdump lists no DLL that Brennholtzgate.exe imports; cannot check them" >&2
  exit 1
fi
system_dlls='^(KERNEL32|msvcrt|VERSION|USER32|ADVAPI32|ucrtbase)\.dll$'
unexpected=$(grep -Eiv "$system_dlls" <<<"$dlls" || true)
if [ -n "$unexpected" ]; then
  echo "Brennholtzgate.exe needs DLLs a Windows machine may not have: $unexpected" >&2
  exit 1
fi
# The shipped exe reads no environment variable: the test points, which
# pause a run and create a file the environment names, are in the test build
# only. Their names, narrow or UTF-16, must not be in it.
for encoding in s l; do
  found=$(x86_64-w64-mingw32-strings -a -e "$encoding" "$exe" | grep -c 'BRENNHOLTZGATE_TEST_POINT' || true)
  if [ "$found" != 0 ]; then
    echo "the packaged Brennholtzgate.exe names a test point variable (strings -e $encoding)" >&2
    exit 1
  fi
done
# The check sees the names where they are: in the test build.
found=$(x86_64-w64-mingw32-strings -a build/windows/bin/test-points/Brennholtzgate.exe |
  grep -c 'BRENNHOLTZGATE_TEST_POINT_FILE' || true)
if [ "$found" = 0 ]; then
  echo "the test build of the exe holds no test point variable: the check above proves nothing" >&2
  exit 1
fi
# The release job publishes this zip only under a tag of its version.
version=$(scripts/check-release-tag.sh "v$(basename "$zip" | sed 's/^Brennholtzgate-\(.*\)-win64\.zip$/\1/')")
if scripts/check-release-tag.sh "v$version.1" 2>/dev/null; then
  echo "check-release-tag.sh takes a tag of another version" >&2
  exit 1
fi

echo "package ok: $zip ($listing; exe $(stat -c %s "$exe") bytes, stripped)"
