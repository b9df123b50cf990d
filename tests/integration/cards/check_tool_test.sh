#!/usr/bin/env bash
# pinfall-level check as a level designer runs it: FILE:LINE: messages on standard output,
# exit 1 when any file has an error, 0 when there are only warnings, 2 without files.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

cat >"$dir/warn.xml" <<'XML'
<level numberOfCardsInStockPile="16">
  <card id="1" x="500" y="400" isSpecial="1"/>
</level>
XML
cat >"$dir/broken.xml" <<'XML'
<level numberOfBonusCards="3">
  <card id="1" x="500" y="400"><under>7</under></card>
  <card id="1" x="600" y="400" assignedValue="60"/>
</level>
XML

report=$("$tool" check "$dir/warn.xml"); status=$?
[ "$status" -eq 0 ] || fail "warnings only: exit $status"
[ "$report" = "$dir/warn.xml:1: warning: 1 special cards (the pins), not 10" ] || fail "warning: $report"

report=$("$tool" check "$dir/warn.xml" "$dir/broken.xml"); status=$?
[ "$status" -eq 1 ] || fail "an error: exit $status"
expected="$dir/warn.xml:1: warning: 1 special cards (the pins), not 10
$dir/broken.xml:1: error: numberOfBonusCards 3 is more than the 2 ordinary cards
$dir/broken.xml:1: warning: 0 special cards (the pins), not 10
$dir/broken.xml:2: error: <under> of card 1 names id 7, which no card has
$dir/broken.xml:3: error: duplicate id 1 (first on line 2)
$dir/broken.xml:3: error: card 1 has assignedValue 60, outside 0 to 51"
[ "$report" = "$expected" ] || fail "report differs:
$report"

"$tool" check >/dev/null 2>&1; status=$?
[ "$status" -eq 2 ] || fail "no files: exit $status"
echo "ok"
