# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced. What a Windows user unpacks: exactly the program, the README, the example config and
# the licence; the texts with Windows line ends; nothing of Microsoft's (no DLL); the README and
# the example config naming the places and the library a Windows user needs to know.
#
# wine_check_archive ARCHIVE   → 0 when the archive holds what it should

readonly wine_archive_files="LICENSE.txt README.txt zantolo.exe zantolo.toml"
readonly wine_archive_texts=(README.txt zantolo.toml LICENSE.txt)
# file | what it must name (fixed text)
readonly wine_archive_mentions=(
  'README.txt|%APPDATA%\zantolo\zantolo.toml'
  'README.txt|d3dx9_43.dll'
  'README.txt|DirectX End-User Runtime'
  'README.txt|Exit codes'
  'zantolo.toml|%APPDATA%\zantolo\zantolo.toml'
  'LICENSE.txt|Copyright (c) 2026 the Zantolo developers'
)

wine_check_archive() {
  local archive=$1 failures=() listed file row
  listed=$(unzip -Z1 "$archive" 2>/dev/null | sort | tr '\n' ' ')
  [ "$listed" = "$wine_archive_files " ] ||
    failures+=("it holds [$listed], expected [$wine_archive_files]")
  for file in "${wine_archive_texts[@]}"; do
    unzip -p "$archive" "$file" 2>/dev/null | grep -qv $'\r$' &&
      failures+=("$file does not have Windows line ends throughout")
  done
  for row in "${wine_archive_mentions[@]}"; do
    file=${row%%|*}
    unzip -p "$archive" "$file" 2>/dev/null | grep -qF -- "${row#*|}" ||
      failures+=("$file does not name ${row#*|}")
  done
  unzip -p "$archive" zantolo.toml 2>/dev/null | grep -q '[~]/' &&
    failures+=("zantolo.toml names a Linux path")
  if [ ${#failures[@]} -eq 0 ]; then
    echo "PASS wine archive $(basename "$archive")"
    return 0
  fi
  echo "FAIL wine archive $archive:"
  printf '    %s\n' "${failures[@]}"
  return 1
}
