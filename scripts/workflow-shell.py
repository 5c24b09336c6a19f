"""Writes the shell steps of GitHub workflow files, the ones a Linux runner
runs with bash or sh, one file per step, with the shebang of the shell that
runs it, so that shellcheck reads each as that shell does. A step without a
shell of its own, its job's or the workflow's runs with bash on a hosted
runner, and with sh in a job's container (whose image need not have bash).
Expressions ${{ ... }} become a plain word, as the runner puts text there.

    python3 scripts/workflow-shell.py <output folder> <workflow file>...
"""
import os
import re
import sys

import yaml

SHEBANGS = {"bash": "#!/usr/bin/env bash\nset -e\n", "sh": "#!/bin/sh\nset -e\n"}


def default_shell(defaults):
    return ((defaults or {}).get("run") or {}).get("shell")


def shell_steps(workflow):
    workflow_shell = default_shell(workflow.get("defaults"))
    for job_name, job in (workflow.get("jobs") or {}).items():
        runner = str(job.get("runs-on", ""))
        job_shell = default_shell(job.get("defaults")) or workflow_shell
        for number, step in enumerate(job.get("steps") or [], start=1):
            if "run" not in step:
                continue
            shell = step.get("shell", job_shell)
            if shell is None and "container" in job:
                shell = "sh"
            elif shell is None and "ubuntu" in runner:
                shell = "bash"
            if shell in SHEBANGS:
                yield f"{job_name}-{number}", shell, step["run"]


def main():
    folder, files = sys.argv[1], sys.argv[2:]
    written = 0
    for file in files:
        with open(file, encoding="utf-8") as stream:
            workflow = yaml.safe_load(stream)
        base = os.path.splitext(os.path.basename(file))[0]
        for name, shell, script in shell_steps(workflow):
            text = re.sub(r"\$\{\{.*?\}\}", "EXPRESSION", script)
            with open(os.path.join(folder, f"{base}-{name}.sh"), "w", encoding="utf-8") as out:
                out.write(SHEBANGS[shell] + text)
            written += 1
    print(written)


main()
