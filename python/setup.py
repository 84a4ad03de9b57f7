"""Builds the package with the Tessaly libraries and the shipped Chinese
tables bundled in it, so that it needs no environment variable at run time.

The libraries come from a CMake build: by default the release preset's
folder next to this one (build/release), else TESSALY_BUILD_DIR. The tables
are the repository's data/*.bin, else those in TESSALY_DATA_DIR.
"""

import glob
import os
import shutil
import sys

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(HERE)


def _library_names():
    if sys.platform == "win32":
        return {"tessaly": "tessaly.dll", "tessaly_support": "tessaly_support.dll"}
    if sys.platform == "darwin":
        return {"tessaly": "libtessaly.dylib", "tessaly_support": "libtessaly_support.dylib"}
    return {"tessaly": "libtessaly.so", "tessaly_support": "libtessaly_support.so"}


def _find(build_dir, file_name):
    for folder in ("src", "support", "bin"):  # where the project's build puts them
        if os.path.isfile(os.path.join(build_dir, folder, file_name)):
            return os.path.join(build_dir, folder, file_name)
    matches = sorted(glob.glob(os.path.join(build_dir, "**", file_name), recursive=True))
    matches = [m for m in matches if os.sep + "_deps" + os.sep not in m]
    return matches[0] if matches else None


class BuildWithLibraries(build_py):
    def run(self):
        # An earlier build's copies must never stand in for the sources.
        self.force = True
        super().run()
        build_dir = os.environ.get("TESSALY_BUILD_DIR") or os.path.join(
            REPOSITORY, "build", "release")
        data_dir = os.environ.get("TESSALY_DATA_DIR") or os.path.join(REPOSITORY, "data")
        package = os.path.join(self.build_lib, "tessaly")
        libraries = os.path.join(package, "_libs")
        os.makedirs(libraries, exist_ok=True)
        for stem, file_name in _library_names().items():
            found = _find(build_dir, file_name)
            if found is None:
                raise SystemExit(
                    f"{file_name} is not in {build_dir}: build the libraries first "
                    "(cmake --preset release && cmake --build --preset release) "
                    "or point TESSALY_BUILD_DIR at a build"
                )
            # Copied under its plain name; the loader matches the support
            # library's dependency by the soname of the copy loaded first.
            shutil.copyfile(found, os.path.join(libraries, file_name))
        tables = sorted(glob.glob(os.path.join(data_dir, "*.bin")))
        if tables:
            os.makedirs(os.path.join(package, "data"), exist_ok=True)
        for table in tables:
            shutil.copyfile(table, os.path.join(package, "data", os.path.basename(table)))


class BinaryDistribution(Distribution):
    # The wheel holds native libraries: tag it for this platform.
    def has_ext_modules(self):
        return True


setup(cmdclass={"build_py": BuildWithLibraries}, distclass=BinaryDistribution)
