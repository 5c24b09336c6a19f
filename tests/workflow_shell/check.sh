#!/usr/bin/env bash
# Checks scripts/workflow-shell.py on two small workflows: a bashism in a
# container job's step fails shellcheck when the job declares no shell (the
# runner uses sh there), and passes when it declares bash.
set -euo pipefail
cd "$(dirname "$0")/../.."

lints() {
  local steps status
  steps=$(mktemp -d)
  /usr/bin/python3 scripts/workflow-shell.py "$steps" "$1" >/dev/null
  status=0
  shellcheck "$steps"/*.sh >/dev/null || status=1
  rm -rf "$steps"
  return "$status"
}

if lints tests/workflow_shell/container_default_shell.yml; then
  echo "workflow-shell.py: a bashism in a container step without a shell passed" >&2
  exit 1
fi
if ! lints tests/workflow_shell/container_bash_shell.yml; then
  echo "workflow-shell.py: a container step declared as bash failed" >&2
  exit 1
fi
echo "workflow-shell.py: container steps linted as the shell that runs them"
