#!/usr/bin/env bash
# Checks that a release tag names the version the build carries: "v" and the
# first three parts of the version in CMakeLists.txt, as the zip's name has
# them (v2.4.0 for 2.4.0.0). Prints that version; fails with a message that
# says what the tag should be.
# Usage: scripts/check-release-tag.sh <tag>
set -euo pipefail
cd "$(dirname "$0")/.."

tag=${1:?usage: scripts/check-release-tag.sh <tag>}
version=$(sed -n 's/^project(Brennholtzgate VERSION \([0-9]*\.[0-9]*\.[0-9]*\)\(\.[0-9]*\)\{0,1\} .*/\1/p' \
  CMakeLists.txt)
if [ -z "$version" ]; then
  echo "no version found in CMakeLists.txt's project() line" >&2
  exit 1
fi
if [ "$tag" != "v$version" ]; then
  echo "tag $tag does not match the version $version in CMakeLists.txt: tag v$version," \
    "or change the version first" >&2
  exit 1
fi
echo "$version"
