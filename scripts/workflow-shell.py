"""Writes the shell steps of GitHub workflow files, the ones a Linux runner
runs with bash, one file per step, so that shellcheck can read them.
Expressions ${{ ... }} become a plain word, as the runner puts text there.

    python3 scripts/workflow-shell.py <output folder> <workflow file>...
"""
import os
import re
import sys

import yaml


def bash_steps(workflow):
    for job_name, job in (workflow.get("jobs") or {}).items():
        runner = str(job.get("runs-on", ""))
        default_shell = ((job.get("defaults") or {}).get("run") or {}).get("shell")
        for number, step in enumerate(job.get("steps") or [], start=1):
            if "run" not in step:
                continue
            shell = step.get("shell", default_shell)
            on_linux = "ubuntu" in runner or "container" in job
            if shell in ("bash", "sh") or (shell is None and on_linux):
                yield f"{job_name}-{number}", step["run"]


def main():
    folder, files = sys.argv[1], sys.argv[2:]
    written = 0
    for file in files:
        with open(file, encoding="utf-8") as stream:
            workflow = yaml.safe_load(stream)
        base = os.path.splitext(os.path.basename(file))[0]
        for name, script in bash_steps(workflow):
            text = re.sub(r"\$\{\{.*?\}\}", "EXPRESSION", script)
            with open(os.path.join(folder, f"{base}-{name}.sh"), "w", encoding="utf-8") as out:
                out.write("#!/usr/bin/env bash\nset -e\n" + text)
            written += 1
    print(written)


main()
