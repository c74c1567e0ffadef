#!/usr/bin/env bash
# Runs a command and checks its exit status and that its output (stdout and stderr together) holds a text.
# usage: expect_exit.sh STATUS TEXT COMMAND...
set -u
want=$1 text=$2
shift 2
out=$("$@" 2>&1)
got=$?
if [ "$got" -ne "$want" ]; then
  printf 'exit %s, wanted %s\n%s\n' "$got" "$want" "$out"
  exit 1
fi
if ! grep -qF -- "$text" <<<"$out"; then
  printf 'output lacks "%s":\n%s\n' "$text" "$out"
  exit 1
fi
