"""The package's build backend (PEP 517): builds the Tessaly libraries with
CMake and writes the wheel and the source distribution itself.

It needs nothing beyond Python's standard library, CMake and a C++ compiler,
so that `pip install ./python` and `python -m build` work offline with any
Python 3.9 or later: setuptools could not make a wheel without the separate
`wheel` package before setuptools 70.1, and a build in isolation would have
to download it.

The libraries come from a CMake build of the project this directory belongs
to (its parent in a clone, `native/` in a source distribution), made in a
temporary folder; TESSALY_BUILD_DIR names an existing build to take them
from instead. The shipped Chinese tables come from the project's data/ or
TESSALY_DATA_DIR. Nothing is written into the source tree.
"""

import base64
import glob
import gzip
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # python/
NAME = "tessaly"
SUMMARY = "Dates between a continuous day count and many calendars, for numpy, pandas and Dask"
REQUIRES_PYTHON = ">=3.9"
# The package needs only the standard library; each integration is used
# when its library is installed.
EXTRAS = {
    "numpy": ["numpy"],
    "pandas": ["numpy", "pandas"],
    "dask": ["numpy", "pandas", "dask", "distributed"],
}
CLASSIFIERS = [
    "License :: OSI Approved :: MIT License",
    "Programming Language :: Python :: 3",
    "Typing :: Typed",
]
# What of the project a source distribution carries to build the libraries.
NATIVE_PARTS = ["CMakeLists.txt", "LICENSE", "THIRD-PARTY.md", "cmake", "include", "src",
                "support", "data"]
# A fixed time for archive entries, so that the same sources give the same
# archives (SOURCE_DATE_EPOCH when it is set).
EPOCH = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))


class BuildError(Exception):
    """A build that cannot go on, with what to do about it."""


def _native_dir():
    """The project whose libraries the package carries."""
    for candidate in (os.path.join(HERE, "native"), os.path.dirname(HERE)):
        if os.path.isfile(os.path.join(candidate, "CMakeLists.txt")) and os.path.isdir(
                os.path.join(candidate, "src")):
            return candidate
    raise BuildError(f"the Tessaly sources are not beside {HERE}: build from a clone of the "
                     "project or from its source distribution")


def _version():
    """The project's version, as CMake's project() gives it."""
    with open(os.path.join(_native_dir(), "CMakeLists.txt"), encoding="utf-8") as f:
        match = re.search(r"project\(\s*Tessaly\s+VERSION\s+([0-9][0-9.]*)", f.read())
    if match is None:
        raise BuildError("CMakeLists.txt has no project(Tessaly VERSION ...)")
    return match.group(1)


def _metadata():
    with open(os.path.join(HERE, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {NAME}",
        f"Version: {_version()}",
        f"Summary: {SUMMARY}",
        "License: MIT",
        f"Requires-Python: {REQUIRES_PYTHON}",
    ]
    lines += [f"Classifier: {c}" for c in CLASSIFIERS]
    for extra, requirements in EXTRAS.items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {r}; extra == "{extra}"' for r in requirements]
    lines.append("Description-Content-Type: text/markdown")
    return "\n".join(lines) + "\n\n" + readme


def _dist_info():
    return f"{NAME}-{_version()}.dist-info"


def _platform_tag():
    return re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())


def _library_files():
    if sys.platform == "win32":
        return ["tessaly.dll", "tessaly_support.dll"]
    if sys.platform == "darwin":
        return ["libtessaly.dylib", "libtessaly_support.dylib"]
    return ["libtessaly.so", "libtessaly_support.so"]


def _find(build_dir, file_name):
    for folder in ("src", "support", "bin"):  # where the project's build puts them
        path = os.path.join(build_dir, folder, file_name)
        if os.path.isfile(path):
            return path
    matches = sorted(glob.glob(os.path.join(build_dir, "**", file_name), recursive=True))
    matches = [m for m in matches if os.sep + "_deps" + os.sep not in m]
    return matches[0] if matches else None


def _run(command, what):
    print("+ " + " ".join(command), file=sys.stderr, flush=True)
    try:
        subprocess.run(command, check=True, stdout=sys.stderr)
    except FileNotFoundError:
        raise BuildError(f"{command[0]} is not installed: {what} needs it") from None
    except subprocess.CalledProcessError as error:
        raise BuildError(f"{what} failed (exit status {error.returncode})") from None


def _build_libraries(work):
    """The folder of a build that holds both libraries: TESSALY_BUILD_DIR, or
    a release build of the project made in `work`."""
    given = os.environ.get("TESSALY_BUILD_DIR")
    if given:
        return os.path.abspath(given)
    build = os.path.join(work, "cmake-build")
    configure = ["cmake", "-S", _native_dir(), "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                 "-DTESSALY_BUILD_TESTS=OFF", "-DTESSALY_BUILD_TOOLS=OFF",
                 "-DTESSALY_BUILD_BENCHMARKS=OFF", "-DTESSALY_INSTALL_PYTHON=OFF",
                 # Another compiler's new warnings must not stop an install.
                 "-DTESSALY_WARNINGS_AS_ERRORS=OFF",
                 # The libraries' run paths as installed ($ORIGIN), not the
                 # temporary build's.
                 "-DCMAKE_BUILD_WITH_INSTALL_RPATH=ON"]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    _run(configure, "configuring the Tessaly libraries")
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
    _run(["cmake", "--build", build, "--target", "tessaly", "tessaly_support", "--parallel", jobs],
         "building the Tessaly libraries")
    return build


def _package_files():
    """The package's own sources, as (path in the wheel, path on disk)."""
    package = os.path.join(HERE, NAME)
    files = []
    for folder, directories, names in os.walk(package):
        directories[:] = sorted(d for d in directories
                                if d not in ("__pycache__", "_libs", "data"))
        for name in sorted(names):
            if name.endswith((".pyc", ".pyo")) or name == "_installed.py":
                continue
            path = os.path.join(folder, name)
            files.append((os.path.relpath(path, HERE).replace(os.sep, "/"), path))
    return files


def _tables():
    data = os.environ.get("TESSALY_DATA_DIR") or os.path.join(_native_dir(), "data")
    tables = sorted(glob.glob(os.path.join(data, "*.bin")))
    if not tables:
        raise BuildError(f"no Chinese year tables (*.bin) in {data}")
    return tables


def _record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


def _zip_entry(archive, path, data, executable=False):
    info = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = (0o755 if executable else 0o644) << 16
    archive.writestr(info, data)


def _wheel_metadata_files():
    tag = f"py3-none-{_platform_tag()}"
    wheel = "\n".join(["Wheel-Version: 1.0", "Generator: tessaly_backend", "Root-Is-Purelib: false",
                       f"Tag: {tag}"]) + "\n"
    with open(os.path.join(_native_dir(), "LICENSE"), "rb") as f:
        licence = f.read()
    return tag, {"METADATA": _metadata().encode(), "WHEEL": wheel.encode(), "LICENSE": licence}


# --------------------------------------------------------------------------
# The hooks.


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    dist_info = os.path.join(metadata_directory, _dist_info())
    os.makedirs(dist_info, exist_ok=True)
    for name, data in _wheel_metadata_files()[1].items():
        with open(os.path.join(dist_info, name), "wb") as f:
            f.write(data)
    return _dist_info()


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    try:
        return _build_wheel(wheel_directory)
    except BuildError as error:
        raise SystemExit(f"tessaly: {error}") from None


def _build_wheel(wheel_directory):
    tag, metadata = _wheel_metadata_files()
    with tempfile.TemporaryDirectory(prefix="tessaly-wheel-") as work:
        build = _build_libraries(work)
        contents = []
        for path, source in _package_files():
            with open(source, "rb") as f:
                contents.append((path, f.read(), False))
        for file_name in _library_files():
            found = _find(build, file_name)
            if found is None:
                raise BuildError(f"{file_name} is not in the build {build}: build the libraries "
                                 "there, or leave TESSALY_BUILD_DIR unset to build them here")
            # Under its plain name; the loader matches the support library's
            # dependency by the soname of the copy loaded first.
            with open(found, "rb") as f:
                contents.append((f"{NAME}/_libs/{file_name}", f.read(), True))
        for table in _tables():
            with open(table, "rb") as f:
                contents.append((f"{NAME}/data/{os.path.basename(table)}", f.read(), False))
        for name, data in metadata.items():
            contents.append((f"{_dist_info()}/{name}", data, False))

        wheel_name = f"{NAME}-{_version()}-{tag}.whl"
        os.makedirs(wheel_directory, exist_ok=True)
        target = os.path.join(wheel_directory, wheel_name)
        record = f"{_dist_info()}/RECORD"
        with zipfile.ZipFile(target + ".part", "w") as archive:
            lines = []
            for path, data, executable in contents:
                _zip_entry(archive, path, data, executable)
                lines.append(_record_line(path, data))
            lines.append(f"{record},,")
            _zip_entry(archive, record, ("\n".join(lines) + "\n").encode())
        os.replace(target + ".part", target)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    try:
        return _build_sdist(sdist_directory)
    except BuildError as error:
        raise SystemExit(f"tessaly: {error}") from None


def _add(archive, arcname, path):
    info = archive.gettarinfo(path, arcname)
    info.mtime = EPOCH
    info.uid = info.gid = 0
    info.uname = info.gname = ""
    info.mode = 0o755 if os.access(path, os.X_OK) and not os.path.isdir(path) else 0o644
    if info.isdir():
        info.mode = 0o755
    if info.isfile():
        with open(path, "rb") as f:
            archive.addfile(info, f)
    else:
        archive.addfile(info)


def _walk(top):
    """Files under top, sorted, without caches and build output."""
    if os.path.isfile(top):
        yield top
        return
    for folder, directories, names in os.walk(top):
        directories[:] = sorted(d for d in directories
                                if d not in ("__pycache__", "build") and not d.startswith("."))
        for name in sorted(names):
            if not name.endswith((".pyc", ".pyo")):
                yield os.path.join(folder, name)


def _build_sdist(sdist_directory):
    base = f"{NAME}-{_version()}"
    name = f"{base}.tar.gz"
    native = _native_dir()
    os.makedirs(sdist_directory, exist_ok=True)
    target = os.path.join(sdist_directory, name)
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size, info.mtime, info.mode = len(data), EPOCH, 0o644
        archive.addfile(info, io.BytesIO(data))
        for part in ("pyproject.toml", "README.md", "backend", NAME):
            for path in _walk(os.path.join(HERE, part)):
                if part == NAME and os.path.relpath(path, os.path.join(HERE, NAME)).split(
                        os.sep)[0] in ("_libs", "data", "_installed.py"):
                    continue
                _add(archive, f"{base}/{os.path.relpath(path, HERE)}", path)
        _add(archive, f"{base}/LICENSE", os.path.join(native, "LICENSE"))
        for part in NATIVE_PARTS:
            for path in _walk(os.path.join(native, part)):
                if part == "data" and not path.endswith((".bin", ".md")):
                    continue
                _add(archive, f"{base}/native/{os.path.relpath(path, native)}", path)
    with open(target + ".part", "wb") as f:
        with gzip.GzipFile(fileobj=f, mode="wb", mtime=EPOCH, filename="") as compressed:
            compressed.write(buffer.getvalue())
    os.replace(target + ".part", target)
    return name
