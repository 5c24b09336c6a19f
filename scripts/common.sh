# shellcheck shell=bash
# What the scripts share; each sources it after changing to the project's
# folder.

# Runs a command without its output; when the command fails, shows what it
# printed, so that a failing step always shows its error.
quiet() {
  local log status=0
  log=$("$@" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    printf '%s\n' "$log" >&2
    echo "failed with status $status: $*" >&2
  fi
  return "$status"
}

# Whether the sources are a git clone of their own: an unpacked source
# archive has no repository, also when it lies inside another one.
in_own_clone() {
  [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]
}
