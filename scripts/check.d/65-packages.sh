# The packages that cpack makes, checked where users meet them. The Debian
# package, from a build for /usr, is installed with `apt-get install ./...`
# in a fresh minimal Debian 12 that mmdebstrap makes and then discards (the
# machine running the check is not touched), and its tessaly runs there with
# the shipped tables, manual page and completions in place. The Windows
# zip is unpacked and its tessaly.exe runs under Wine from the unpacked
# folder, finding its library and tables there.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/package --target tessaly_installable
rm -f build/package/tessaly_*.deb
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls "$PWD"/build/package/tessaly_*_amd64.deb)
dpkg-deb -c "$deb" >"$work/contents.txt"
for file in usr/bin/tessaly usr/include/tessaly.h usr/include/tessaly_support.h \
  usr/lib/x86_64-linux-gnu/libtessaly.so.0 usr/lib/x86_64-linux-gnu/libtessaly_support.so.0 \
  usr/lib/x86_64-linux-gnu/pkgconfig/tessaly.pc usr/lib/x86_64-linux-gnu/cmake/Tessaly/TessalyConfig.cmake \
  usr/share/tessaly/chinese-4282-4942.bin usr/share/man/man1/tessaly.1 \
  usr/share/bash-completion/completions/tessaly usr/share/zsh/vendor-completions/_tessaly \
  usr/share/doc/tessaly/LICENSE; do
  grep -q " \./$file\( ->.*\)\?$" "$work/contents.txt" || {
    echo "the Debian package lacks /$file" >&2
    exit 1
  }
done

# In the fresh system: the install as the README has it, the command with
# its tables, and the libraries known to the loader.
cat >"$work/in-debian.sh" <<'EOF'
set -eu
cd /tmp
DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./tessaly_*.deb >/tmp/install.log 2>&1 ||
  { cat /tmp/install.log; exit 1; }
tessaly --version
tessaly --from hebrew 5785-08-15 --to gregorian,chinese
test "$(tessaly --from chinese 4661-01-01 --to gregorian --format csv --no-header)" = \
  "4661-01-01,2024-02-10"
ldconfig -p | grep -q libtessaly_support.so.0
EOF
mmdebstrap --quiet --variant=apt \
  --customize-hook="copy-in $deb $work/in-debian.sh /tmp" \
  --customize-hook='chroot "$1" sh /tmp/in-debian.sh' \
  bookworm /dev/null

# The Windows zip, from the cross build of stage 40.
cmake --preset windows >/dev/null
cmake --build --preset windows --target tessaly_installable
rm -f build/windows/tessaly-*-windows-x86_64.zip
(cd build/windows && cpack -G ZIP >/dev/null)
zip=$(ls "$PWD"/build/windows/tessaly-*-windows-x86_64.zip)
(cd "$work" && unzip -q "$zip")
folder=$(ls -d "$work"/tessaly-*-windows-x86_64)
for file in bin/tessaly.dll bin/tessaly_support.dll bin/tessaly.exe lib/libtessaly.dll.a \
  lib/tessaly.def include/tessaly.h include/tessaly_support.h share/tessaly/chinese-4282-4942.bin \
  share/doc/tessaly/LICENSE share/doc/tessaly/THIRD-PARTY.md; do
  [ -f "$folder/$file" ] || { echo "the Windows zip lacks $file" >&2; exit 1; }
done
(
  cd "$folder"
  scripts=$OLDPWD/scripts
  "$scripts/wine-session" bash -c '
    set -eu
    wine bin/tessaly.exe --version | tr -d "\r" | grep -q "^library 0\.[0-9.]* (.*tessaly\.dll)$"
    test "$(wine bin/tessaly.exe --from chinese 4661-01-01 --to gregorian --format csv --no-header | tr -d "\r")" = \
      "4661-01-01,2024-02-10"'
)
echo "the Debian package and the Windows zip install and run"
