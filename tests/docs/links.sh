#!/usr/bin/env bash
# Every link of the README and of docs/ leads to a file or folder inside the repository; the README, which is
# what a clone opens first, links nothing outside it at all.
# usage: links.sh REPO_ROOT
set -uo pipefail
root=$(cd "$1" && pwd -P)
bad=0
check() {  # FILE: each [text](target) in it
  local file=$1 outside_ok=$2
  local dir
  dir=$(dirname "$file")
  while IFS=: read -r line target; do
    target=${target%%#*}
    case $target in
      "") continue ;;
      http://* | https://* | mailto:*)
        [ "$outside_ok" = yes ] && continue
        echo "${file#"$root"/}:$line: '$target' points outside the repository"
        bad=1
        continue ;;
    esac
    local resolved
    resolved=$(realpath -m "$dir/$target")
    if [ ! -e "$resolved" ]; then
      echo "${file#"$root"/}:$line: '$target' does not exist"
      bad=1
    elif [ "${resolved#"$root"/}" = "$resolved" ]; then
      echo "${file#"$root"/}:$line: '$target' lies outside the repository"
      bad=1
    fi
  done < <(grep -noE '\]\([^) ]+\)' "$file" | sed -E 's/^([0-9]+):\]\((.*)\)$/\1:\2/')
}
check "$root/README.md" no
while IFS= read -r -d '' doc; do check "$doc" yes; done < <(find "$root/docs" "$root/CONVENTIONS.md" -name '*.md' -print0)
exit $bad
