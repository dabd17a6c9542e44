#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a built Debian package as Debian and a user would meet it: lintian (pedantic) finds
# nothing to say; the control fields are the ones a user's package manager shows; unpacked into
# a temporary root, the files are where the desktop looks for them, the program answers
# --version (through its static first stage in games/, which finds it in libexec/), the desktop
# entry and the man page are valid, the copyright file carries the licence and the changelog the
# package's version, and the dependencies came from the libraries the program uses.
#   tests/package/check_package.sh zantolo_<version>_<arch>.deb
set -uo pipefail

deb=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
status=0
fail() {
  echo "package: $*" >&2
  status=1
}

dpkg-deb -x "$deb" "$unpacked" || { echo "package: $deb does not unpack" >&2; exit 1; }

# Every tag counts, down to the pedantic ones; an override that no longer matches is a tag too.
tags=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
  2>/dev/null) || fail "lintian: ${tags:-failed}"

# The fields a package manager shows; the dependencies are checked below.
field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name expected; do
  [ "$(field "$name")" = "$expected" ] || fail "$name is '$(field "$name")', not '$expected'"
done <<FIELDS
Package|zantolo
Version|0.9a
Architecture|$(dpkg --print-architecture)
Section|games
Priority|optional
Recommends|xfonts-base
Suggests|sidplayfp, mednafen
FIELDS
maintainer_form='^[^<>]+ <[^@ ]+@[^@ ]+>$'
[[ $(field Maintainer) =~ $maintainer_form ]] ||
  fail "Maintainer is not 'Name <address>': $(field Maintainer)"
description=$(field Description)
[[ $(head -n1 <<<"$description") == "animated title screen and launcher for one game" ]] ||
  fail "the Description's summary is: $(head -n1 <<<"$description")"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the Description has no long text: $description"

expected_files="./usr/games/zantolo
./usr/libexec/zantolo/zantolo
./usr/share/applications/zantolo.desktop
./usr/share/doc/zantolo/changelog.gz
./usr/share/doc/zantolo/copyright
./usr/share/doc/zantolo/zantolo.toml
./usr/share/icons/hicolor/128x128/apps/zantolo.png
./usr/share/icons/hicolor/256x256/apps/zantolo.png
./usr/share/icons/hicolor/48x48/apps/zantolo.png
./usr/share/lintian/overrides/zantolo
./usr/share/man/man6/zantolo.6.gz"
files=$(cd "$unpacked" && find . -type f | LC_ALL=C sort)
[ "$files" = "$expected_files" ] || fail "holds other files than expected:"$'\n'"$files"

version=$("$unpacked/usr/games/zantolo" --version) || fail "zantolo --version failed"
[[ $version =~ ^Zantolo\ V0\.9A\ \(commit\ ([0-9a-f]{12}|unknown)\)$ ]] ||
  fail "zantolo --version says: $version"
for program in usr/games/zantolo usr/libexec/zantolo/zantolo; do
  if ! file -b "$unpacked/$program" | grep -q 'stripped' ||
    file -b "$unpacked/$program" | grep -q 'not stripped'; then
    fail "$program is not stripped"
  fi
done
# What the user starts is the small first stage, which needs no library at all.
file -b "$unpacked/usr/games/zantolo" | grep -q 'statically linked' ||
  fail "usr/games/zantolo is not statically linked: $(file -b "$unpacked/usr/games/zantolo")"

# The desktop starts what the package put on the PATH, in no terminal, and groups its window
# (class zantolo) with the entry.
entry="$unpacked/usr/share/applications/zantolo.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
for key in Type=Application Name=Zantolo Exec=zantolo Icon=zantolo Terminal=false \
  'Categories=Game;Emulator;' StartupWMClass=zantolo; do
  value=$(sed -n "s/^${key%%=*}=//p" "$entry")
  [ "$value" = "${key#*=}" ] || fail "the desktop entry's ${key%%=*} is '$value', not '${key#*=}'"
done

# The licence's own text is the copyright file's Expat licence, word for word.
copyright="$unpacked/usr/share/doc/zantolo/copyright"
words() { tr -s ' \n' '\n\n' | grep -vx '[.]*'; }
licence=$(sed -n '/^Permission/,$p' "$root/LICENSE" | words)
packaged=$(awk '/^License: Expat$/ { body = 1; next } body && /^ / { print; next } { body = 0 }' \
  "$copyright" | words)
[ -n "$licence" ] && [ "$licence" = "$packaged" ] ||
  fail "the copyright file's Expat licence is not LICENSE's"
grep -qxF 'Copyright: 2026 the Zantolo developers' "$copyright" ||
  fail "the copyright file does not name the Zantolo developers"

changelog=$(zcat "$unpacked/usr/share/doc/zantolo/changelog.gz" |
  dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$(field Version)" ] || fail "the changelog's latest version is '$changelog'"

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
