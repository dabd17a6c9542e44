#!/bin/sh
# SPDX-License-Identifier: MIT
# avx2_symbols.sh "OBJECT;OBJECT;…": fails when an object built for AVX2 defines a weak symbol
# (an inline function or template instantiated out of line) outside its own namespaces. The
# linker keeps one copy of each such symbol for the whole program, and an AVX2 copy would then
# run on processors without AVX2 as well.
set -eu
status=0
checked=0
old_ifs=$IFS
IFS=';'
for object in $1; do
  IFS=$old_ifs
  case "$object" in *_avx2.cpp.o | *_avx2.cpp.obj) ;; *) continue ;; esac
  checked=$((checked + 1))
  # Weak (W, V) and unique (u) definitions; the loops' own namespace is the AVX2 file's alone.
  stray=$(nm -C --defined-only "$object" | awk '$2 ~ /^[WVu]$/' |
    grep -v -e ' soft::pipeline::quad::avx2::' -e ' DW.ref.__gxx_personality_v0$' || true)
  if [ -n "$stray" ]; then
    echo "$object defines, out of line and for AVX2, code other files may link to:"
    echo "$stray"
    status=1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "no AVX2 object among: $1"
  exit 1
fi
exit $status
