#!/usr/bin/env python3
"""Runs the README's set-up and quick starts as a newcomer would: every
command and code block, as written, in a fresh clone with a fresh home
(so that ~/.local is an empty prefix), Debian's PATH, the real interpreters
and a throw-away PostgreSQL server.

    tests/quick_starts.py REPOSITORY

The set-up block's ./run runs (./check does not: this runs inside it). A
shell block runs in one bash session with the blocks before it; when the
next block is Python, R or SQL, the shell block's last line starts that
interpreter and the block is its standard input. A console block's
commands must print what the block shows. Results that a code block states
in a comment are checked: a Python print's output, an R value's quoted text,
a SQL query's result (the comment up to a colon). A CMake block is built as
a project of one program, the C example.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile

DEBIAN_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
INTERPRETED = {"python", "r", "sql"}

# Executes a Python block statement by statement, printing what it prints,
# and checks every print whose line ends in a comment against it.
PYTHON_HARNESS = r'''
import ast, contextlib, io, sys, tokenize
import os
source = open(os.environ["QUICK_START_BLOCK"], encoding="utf-8").read()
comments = {}
for token in tokenize.generate_tokens(io.StringIO(source).readline):
    if token.type == tokenize.COMMENT:
        comments[token.start[0]] = token.string[1:].strip()
namespace = {"__name__": "__main__"}
failed = 0
for node in ast.parse(source).body:
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        exec(compile(ast.Module([node], []), "<quick start>", "exec"), namespace)
    printed = out.getvalue()
    sys.stdout.write(printed)
    is_print = (isinstance(node, ast.Expr) and isinstance(node.value, ast.Call)
                and getattr(node.value.func, "id", "") == "print")
    expected = comments.get(node.end_lineno)
    if is_print and expected is not None:
        got = printed.rstrip("\n")
        if not (expected == got or expected.startswith(got + ":")):
            print(f"line {node.end_lineno}: printed {got!r}, the README says {expected!r}",
                  file=sys.stderr)
            failed += 1
sys.exit(1 if failed else 0)
'''


def quick_start_blocks(readme):
    """The fenced blocks of the set-up and quick-start sections, in order."""
    start = readme.index("## Set up and run")
    end = readme.index("\n## ", readme.index("## Quick starts"))
    section = readme[start:end]
    return [(m.group(1).strip().lower(), m.group(2))
            for m in re.finditer(r"^```(\w*)\n(.*?)^```", section, re.S | re.M)]


def commands_of(block):
    """The command lines of a shell block, comments and blanks aside."""
    lines = []
    for line in block.splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            lines.append(line)
    return lines


class Session:
    """One bash session's state carried from block to block: the exports and
    the folder, in a fresh home."""

    def __init__(self, clone, home):
        self.clone = clone
        self.home = home
        self.prelude = os.path.join(home, ".quick-start-state")
        with open(self.prelude, "w") as f:
            f.write(f"cd {shlex.quote(clone)}\n")
        self.env = {"HOME": home, "PATH": DEBIAN_PATH, "LANG": "C.UTF-8", "TERM": "dumb",
                    "USER": os.environ.get("USER", "root"), "TMPDIR": "/tmp",
                    "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1",
                    "PYTHONDONTWRITEBYTECODE": "1", "R_LIBS_USER": os.path.join(home, "R")}
        self.env["PSQLRC"] = os.path.join(home, ".psqlrc")
        with open(self.env["PSQLRC"], "w") as f:
            f.write("\\set ON_ERROR_STOP on\n\\set QUIET on\n\\pset tuples_only on\n"
                    "\\pset format unaligned\n")

    def run(self, commands, stdin=None, env=None):
        """Runs command lines after the state so far and keeps the state."""
        script = (f"set -euo pipefail\nsource {shlex.quote(self.prelude)}\n" +
                  "\n".join(commands) + "\n")
        # Exports and the folder are written back for the next block.
        script += (f"export -p >{shlex.quote(self.prelude)}\n"
                   f"printf 'cd %q\\n' \"$PWD\" >>{shlex.quote(self.prelude)}\n")
        print("$ " + "\n$ ".join(commands), flush=True)
        result = subprocess.run(["bash", "-c", script], input=stdin, env={**self.env, **(env or {})},
                                capture_output=True, text=True, timeout=1800)
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        if result.returncode != 0:
            raise SystemExit(f"quick start failed (exit status {result.returncode}): "
                             f"{commands[-1]}")
        return result.stdout


def check_sql(block, output):
    expected = []
    for line in block.splitlines():
        if line.lstrip().upper().startswith("SELECT") and "--" in line:
            expected.append(line.split("--", 1)[1].strip())
    got = [line for line in output.splitlines() if line.strip()]
    # The results come last, after whatever the session printed first.
    got = got[-len(expected):] if expected else []
    for want, have in zip(expected, got):
        if not (want == have or want.startswith(have + ":")):
            raise SystemExit(f"SQL printed {have!r} where the README says {want!r}")


def check_r(block, output):
    for line in block.splitlines():
        comment = line.split("#", 1)[1].strip() if "#" in line else ""
        if comment.startswith('"'):
            value = comment.split('"')[1]
            if f'"{value}"' not in output:
                raise SystemExit(f"R did not print {value!r}, which the README shows")


def check_console(session, block):
    for command in re.split(r"^\$ ", block, flags=re.M)[1:]:
        line, _, expected = command.partition("\n")
        printed = session.run([line + " 2>&1"])
        if printed != expected:
            raise SystemExit(f"{line}\nprinted:\n{printed}\nthe README shows:\n{expected}")


def build_cmake_block(session, block):
    project = os.path.join(session.home, "cmake-quick-start")
    os.makedirs(project, exist_ok=True)
    with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
        f.write("cmake_minimum_required(VERSION 3.16)\nproject(quick_start C)\n"
                f"add_executable(my_program {os.path.join(session.clone, 'tools', 'example.c')})\n"
                + block)
    build = os.path.join(project, "build")
    session.run([f"cmake -S {project} -B {build} -DCMAKE_PREFIX_PATH=~/.local >/dev/null",
                 f"cmake --build {build} >/dev/null", f"{build}/my_program"])


def main():
    repository = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="tessaly-quick-start-") as work:
        # Readable by every user: a server run by root's with-server runs as
        # another user.
        os.chmod(work, 0o755)
        clone = os.path.join(work, "clone")
        home = os.path.join(work, "home")
        os.makedirs(home)
        subprocess.run(["git", "clone", "--quiet", repository, clone], check=True)
        with open(os.path.join(clone, "README.md"), encoding="utf-8") as f:
            blocks = quick_start_blocks(f.read())
        session = Session(clone, home)
        index = 0
        while index < len(blocks):
            language, block = blocks[index]
            following = blocks[index + 1] if index + 1 < len(blocks) else (None, None)
            if language == "sh":
                commands = [c for c in commands_of(block) if not c.startswith("./check")]
                if following[0] in INTERPRETED:
                    path = os.path.join(home, f"block-{index + 1}")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(following[1])
                    if following[0] == "python":
                        # The interpreter reads the harness, which runs the block.
                        session.run(commands, stdin=PYTHON_HARNESS,
                                    env={"QUICK_START_BLOCK": path})
                    else:
                        output = session.run(commands, stdin=following[1])
                        (check_sql if following[0] == "sql" else check_r)(following[1], output)
                    index += 2
                    continue
                session.run(commands)
            elif language == "console":
                check_console(session, block)
            elif language == "cmake":
                build_cmake_block(session, block)
            else:
                raise SystemExit(f"a {language or 'plain'} block follows no command that runs it")
            index += 1
        print(f"{len(blocks)} blocks of the README ran as written")


if __name__ == "__main__":
    main()
