# The README's set-up and quick starts, run as written by a newcomer: a
# fresh clone of what is committed, a fresh home (~/.local an empty prefix),
# Debian's PATH, the real Python, R and psql, and a throw-away PostgreSQL
# server (tests/quick_starts.py says how each block runs).
set -euo pipefail
/usr/bin/python3 tests/quick_starts.py "$PWD"
