#!/usr/bin/env bash
# Checks scripts/workflow-inputs.py on a small workflow with a misspelt input
# and a missing required one: it must name both and fail.
set -euo pipefail
cd "$(dirname "$0")/../.."

status=0
report=$(/usr/bin/python3 scripts/workflow-inputs.py tests/workflow_inputs/unknown_input.yml) ||
  status=$?
if [ "$status" -ne 1 ] || ! grep -q "'if-no-file-found' is not one" <<<"$report" ||
  ! grep -q "required input 'key' is missing" <<<"$report"; then
  echo "workflow-inputs.py did not report the misspelt and the missing input:" >&2
  echo "$report" >&2
  exit 1
fi
echo "workflow-inputs.py: an undeclared input and a missing required one are found"
