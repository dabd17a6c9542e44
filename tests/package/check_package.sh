#!/usr/bin/env bash
# Checks a built Debian package as a user would meet it: unpacked into a temporary root, the
# files are where the desktop looks for them, the program answers --version (through its static
# first stage, which finds it in libexec/), the desktop entry and the man page are valid, and the
# dependencies came from the libraries the program uses.
#   tests/package/check_package.sh zantolo_<version>_<arch>.deb
set -uo pipefail

deb=$1
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
status=0
fail() {
  echo "package: $*" >&2
  status=1
}

dpkg-deb -x "$deb" "$unpacked" || { echo "package: $deb does not unpack" >&2; exit 1; }

expected_files="./usr/bin/zantolo
./usr/libexec/zantolo/zantolo
./usr/share/applications/zantolo.desktop
./usr/share/doc/zantolo/zantolo.toml
./usr/share/icons/hicolor/128x128/apps/zantolo.png
./usr/share/icons/hicolor/256x256/apps/zantolo.png
./usr/share/icons/hicolor/48x48/apps/zantolo.png
./usr/share/man/man6/zantolo.6.gz"
files=$(cd "$unpacked" && find . -type f | LC_ALL=C sort)
[ "$files" = "$expected_files" ] || fail "holds other files than expected:"$'\n'"$files"

version=$("$unpacked/usr/bin/zantolo" --version) || fail "zantolo --version failed"
[[ $version =~ ^Zantolo\ V0\.9A\ \(commit\ ([0-9a-f]{12}|unknown)\)$ ]] ||
  fail "zantolo --version says: $version"
for program in usr/bin/zantolo usr/libexec/zantolo/zantolo; do
  if ! file -b "$unpacked/$program" | grep -q 'stripped' ||
    file -b "$unpacked/$program" | grep -q 'not stripped'; then
    fail "$program is not stripped"
  fi
done
# What the user starts is the small first stage, which needs no library at all.
file -b "$unpacked/usr/bin/zantolo" | grep -q 'statically linked' ||
  fail "usr/bin/zantolo is not statically linked: $(file -b "$unpacked/usr/bin/zantolo")"

entry="$unpacked/usr/share/applications/zantolo.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
for line in 'Exec=zantolo' 'Icon=zantolo' 'StartupWMClass=zantolo' 'Categories=Game;Emulator;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done

for size in 48 128 256; do
  icon="$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/zantolo.png"
  [[ $(file -b "$icon") == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
    fail "$icon is $(file -b "$icon")"
done

warnings=$(zcat "$unpacked/usr/share/man/man6/zantolo.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "the man page: $warnings"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libx11-6 libc6 libstdc++6; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done

[ $status -eq 0 ] && echo "package: $(basename "$deb") is complete"
exit $status
