#!/usr/bin/env bash
# Plays one scenario twice with one seed and checks that the final scene and store hash the same both times.
# usage: same_hash.sh TARMAC SCENARIO
set -eu
first=$("$1" run --hash --seed 7 "$2" | grep ': hash ')
second=$("$1" run --hash --seed 7 "$2" | grep ': hash ')
[ -n "$first" ] && [ "$first" = "$second" ] || { printf 'hashes differ:\n%s\n%s\n' "$first" "$second"; exit 1; }
