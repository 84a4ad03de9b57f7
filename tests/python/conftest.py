"""Shared fixtures of the package's tests. The tests import the installed
package; the check stage installs it into a fresh virtual environment."""

import os

import pytest

import tessaly

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def read_tsv(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        header, *rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    return [dict(zip(header, row)) for row in rows]


REFERENCE_TABLE = "chinese-1912-2102.bin"


@pytest.fixture
def chinese_reference():
    """The shipped table made from the astronomical listing of 1912 to
    2102 installed, and the listing."""
    tessaly.use_chinese_table(REFERENCE_TABLE)
    yield read_tsv("chinese-years-1912-2102.tsv")
    tessaly.use_chinese_table(tessaly.DEFAULT_CHINESE_TABLE)
