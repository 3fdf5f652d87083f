#!/bin/sh
# Fails when the binary holds a fused multiply-add instruction: the program
# rounds every product on its own (-ffp-contract=off, and its AVX2 lanes
# without FMA), and a changed flag or target would change digits unseen.
# Usage: nofma.sh path/to/objdump path/to/binary
set -eu
code=$("$1" -d --no-show-raw-insn "$2")
fused=$(printf '%s\n' "$code" | grep -E '[[:space:]]vf(n)?m(add|sub)' || true)
if [ -n "$fused" ]; then
    echo "FAIL: fused multiply-add in $2:"
    printf '%s\n' "$fused" | head -n 20
    exit 1
fi
echo "no fused multiply-add in $2 ($(printf '%s\n' "$code" | grep -c ymm || true) instructions on 256-bit registers)"
