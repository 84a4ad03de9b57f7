#!/usr/bin/env python3
"""The command's help around it: --help and --version, "did you mean" for
mistyped names, and the manual page and shell completions the build writes
with it, which must say what --help says.

Environment: TESSALY (the program), TESSALY_PAGES_DIR (the folder with
man/tessaly.1, bash/tessaly and zsh/_tessaly).
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

TESSALY = os.environ["TESSALY"]
PAGES = os.environ["TESSALY_PAGES_DIR"]
MAN_PAGE = os.path.join(PAGES, "man", "tessaly.1")
BASH_COMPLETION = os.path.join(PAGES, "bash", "tessaly")
ZSH_COMPLETION = os.path.join(PAGES, "zsh", "_tessaly")
COMMANDS = ["year", "month", "holidays", "chinese-table"]


def run(*args):
    result = subprocess.run([TESSALY, *args], capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def help_text(*command):
    status, out, err = run(*command, "--help")
    assert status == 0, err
    return out


def long_options(text):
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z-]+)", text))


def calendars_in_help():
    text = help_text()
    section = text[text.index("Calendars, by name or by number:"):]
    return re.findall(r"^ *(\d+)  (\S+)", section, re.M)


class Help(unittest.TestCase):
    def test_the_calendar_count_is_the_list(self):
        listed = calendars_in_help()
        self.assertEqual([int(n) for n, _ in listed], list(range(1, len(listed) + 1)))
        self.assertIn(f"between a continuous day count and {len(listed)} calendars",
                      help_text())

    def test_the_examples_run(self):
        text = help_text()
        examples = text[text.index("Examples:"):].split("\n\n")[0].splitlines()[1:]
        self.assertGreaterEqual(len(examples), 5)
        for line in examples:
            command = re.split(r"\s{2,}", line.strip())[0].split()
            # Those that read a file of the reader's own are left out.
            if "<" in command or any(w.endswith((".bin", ".csv", ".txt")) for w in command):
                continue
            self.assertEqual(command[0], "tessaly", line)
            with self.subTest(line.strip()):
                status, _, err = run(*command[1:])
                self.assertEqual(status, 0, err)

    def test_version_names_the_library_and_its_version(self):
        status, out, err = run("--version")
        self.assertEqual(status, 0, err)
        first, second = out.splitlines()
        version = first.removeprefix("tessaly ")
        self.assertRegex(version, r"^\d+\.\d+\.\d+$")
        self.assertRegex(second, r"^library " + re.escape(version) + r" \(.*tessaly.*\)$")


class DidYouMean(unittest.TestCase):
    def test_mistyped_names(self):
        cases = [
            (["--form", "hebrew", "5785-01-01"], "not expected: --form; did you mean --from?"),
            (["--formt", "csv", "2024-01-01"], "did you mean --format?"),
            (["year", "--formt", "csv", "hebrew", "5785"], "did you mean --format?"),
            (["hollidays", "2025"], 'unknown command "hollidays"; did you mean holidays?'),
            (["yaer", "hebrew"], "did you mean year?"),
            (["--from", "hebrwe", "5785-01-01"], 'unknown calendar "hebrwe"; did you mean hebrew?'),
            (["--to", "gregorian,islamc", "2024-01-01"], "did you mean islamic?"),
            (["year", "persain", "1400"], "did you mean persian?"),
            (["holidays", "-c", "jewsh"], "did you mean jewish?"),
            (["--from", "day-numbr", "2460385"], "did you mean day-number?"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                status, _, err = run(*args)
                self.assertEqual(status, 2, err)
                self.assertIn(message, err)

    def test_nothing_near_is_no_guess(self):
        for args in (["--from", "klingon", "2024-01-01"], ["--bogus"], ["zzz"]):
            with self.subTest(args=args):
                _, _, err = run(*args)
                self.assertNotIn("did you mean", err)
        # A word that is not near a command is still a date that is not one.
        status, _, err = run("tomorrow")
        self.assertEqual(status, 1, err)
        self.assertIn("not a date", err)


class ManPage(unittest.TestCase):
    def setUp(self):
        with open(MAN_PAGE, encoding="utf-8") as f:
            self.page = f.read()

    def test_it_is_what_the_command_writes(self):
        self.assertEqual(run("--generate", "man")[1], self.page)

    def test_it_has_every_option_and_command_of_the_help(self):
        text = re.sub(r"\\f[BIR]", "", self.page).replace("\\-", "-")
        for command in [[]] + [[c] for c in COMMANDS]:
            with self.subTest(command=command):
                missing = long_options(help_text(*command)) - long_options(text)
                self.assertEqual(missing, set())
        for command in COMMANDS:
            self.assertIn(".SS tessaly " + command.replace("-", "\\-"), self.page)
        for _, name in calendars_in_help():
            self.assertIn(name.replace("-", "\\-"), self.page)

    @unittest.skipUnless(shutil.which("man") and shutil.which("groff"), "no man and groff")
    def test_man_renders_it_without_warnings(self):
        result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", MAN_PAGE],
                                capture_output=True, text=True,
                                env=dict(os.environ, MANWIDTH="80", MAN_KEEP_STDERR="1"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertIn("TESSALY(1)", result.stdout)
        self.assertIn("EXIT STATUS", result.stdout)


class BashCompletion(unittest.TestCase):
    def complete(self, *words):
        """What completing the last of `words` offers."""
        script = (f"source {BASH_COMPLETION}\n"
                  "COMP_WORDS=(\"$@\"); COMP_CWORD=$(( $# - 1 )); COMPREPLY=(); _tessaly\n"
                  "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
        result = subprocess.run(["bash", "-c", script, "bash", "tessaly", *words],
                                capture_output=True, text=True, check=True)
        return [w for w in result.stdout.splitlines() if w]

    def test_it_is_what_the_command_writes(self):
        with open(BASH_COMPLETION, encoding="utf-8") as f:
            self.assertEqual(run("--generate", "bash")[1], f.read())

    def test_what_it_offers(self):
        calendars = [name for _, name in calendars_in_help()]
        self.assertEqual(self.complete("--fr"), ["--from"])
        self.assertEqual(self.complete("--from", "heb"), ["hebrew"])
        self.assertEqual(self.complete("ho"), ["holidays"])
        self.assertEqual(self.complete("year", "--fo"), ["--format"])
        self.assertEqual(self.complete("--format", ""), ["text", "csv", "jsonl"])
        self.assertEqual(self.complete("holidays", "-c", "kor"), ["korea"])
        self.assertEqual(self.complete("--to", "gregorian,umm"), ["gregorian,umm-al-qura"])
        self.assertEqual(self.complete("year", "hebrew", ""), [])
        offered = self.complete("year", "")
        for name in calendars + ["jewish", "day-number", "unix"]:
            self.assertIn(name, offered)
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "table.bin")
            open(table, "wb").close()
            self.assertEqual(self.complete("chinese-table", "--check", table[:-3]), [table])


@unittest.skipUnless(shutil.which("zsh"), "no zsh")
class ZshCompletion(unittest.TestCase):
    def test_it_is_what_the_command_writes(self):
        with open(ZSH_COMPLETION, encoding="utf-8") as f:
            self.assertEqual(run("--generate", "zsh")[1], f.read())
        subprocess.run(["zsh", "-n", ZSH_COMPLETION], check=True)

    def test_what_it_offers(self):
        # An interactive zsh on a pseudo-terminal: type, press tab, read the line.
        with tempfile.TemporaryDirectory() as folder:
            shutil.copy(ZSH_COMPLETION, folder)
            script = os.path.join(folder, "drive.zsh")
            lines = ["tessaly --fr", "tessaly --from heb", "tessaly hol",
                     "tessaly year heb", "tessaly holidays -c kor"]
            with open(script, "w") as f:
                f.write(f"""zmodload zsh/zpty
zpty z 'zsh -f -i'
zpty -w z 'PS1=">"; fpath=({folder} $fpath); autoload -Uz compinit; compinit -u -D; tessaly() {{ :; }}'
zpty -w z 'print -r -- READY'
zpty -r -m z out '*READY*'
for line in {" ".join(f"'{line}'" for line in lines)}; do
  zpty -w -n z "$line"$'\\t'
  sleep 0.3
  zpty -w z $'\\x05'" #END"
  zpty -r -m z out '*#END*'
  print -r -- "${{${{(f)out}}[-1]}}"
  zpty -w z $'\\x03'
  sleep 0.1
  zpty -r z out 2>/dev/null
done
zpty -d z
""")
            result = subprocess.run(["zsh", "-f", script], capture_output=True, text=True,
                                    timeout=60)
        # What the line holds after each tab, its terminal codes aside.
        shown = [re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|[\x00-\x08\r]", "", line)
                 for line in result.stdout.split("\n") if "#END" in line]
        expected = ["tessaly --from=", "tessaly --from hebrew ", "tessaly holidays ",
                    "tessaly year hebrew ", "tessaly holidays -c korea "]
        self.assertEqual(len(shown), len(expected), result.stdout + result.stderr)
        for got, want in zip(shown, expected):
            self.assertIn(want.strip(), got)


if __name__ == "__main__":
    unittest.main()
