#!/usr/bin/env bash
# The checker of killed runs (scripts/kill-trace.awk) on traces and stores made by hand: a
# kill can cut the trace's last line at a page boundary, and the store can be one write ahead
# of the trace, since a write is traced once it is stored.
set -u
cd "$(dirname "$0")/../.."
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
failures=0

# NAME, the trace's text, the store's CoinsCnt, CoinsPaidLevel and CurrentLevelIndex, then the
# checker's whole output.
check() {
  local name=$1 text=$2 coins=$3 paid=$4 level=$5 expected=$6 got
  printf '%s' "$text" >"$trace"
  got=$(awk -v lines="$(wc -l <"$trace")" -v store_CoinsCnt="$coins" -v store_CoinsPaidLevel="$paid" \
    -v store_CurrentLevelIndex="$level" -f scripts/kill-trace.awk "$trace")
  if [ "$got" != "$expected" ]; then
    printf 'FAILED %s\n  expected:\n%s\n  got:\n%s\n' "$name" "$expected" "$got"
    failures=$((failures + 1))
  fi
}

start='{"frame":1,"time":0,"type":"run_start","seed":1,"dt":0.01667}
{"frame":9,"time":0.13,"type":"hud_screen","screen":"start"}
'
coins='{"frame":40,"time":0.65,"type":"pref_set","key":"CoinsCnt","value":10}
{"frame":40,"time":0.65,"type":"hud_screen","screen":"end"}
'
user='{"frame":50,"time":0.82,"type":"pref_set","key":"Zarvo.Meta.Core.Model.User.User","value":"{\n  \"CurrentLevelIndex\": {\n    \"Value\": 3,\n    \"HasValue\": true\n  }\n}"}
{"frame":50,"time":0.82,"type":"ui_click","object":"Continue","interactable":true}
'

check "a cut last line is not read" "$start"'{"frame":12,"time":0.18,"ty' "" "" "" \
'phase start-screen
last hud_screen
cut'
check "a cut store write is not read" "$start"'{"frame":12,"time":0.18,"type":"pref_set","key":"CoinsCnt","val' "" "" "" \
'phase start-screen
last hud_screen
cut'
check "a trace of one cut line" '{"frame":1,"ti' "" "" "" \
'phase launch
last none
cut'
check "a store holding the write" "$start$coins" 10 0 0 \
'phase end-screen
last hud_screen'
check "a store one write ahead" "$start$coins" 30 1 1 \
'phase end-screen
last hud_screen'
check "a store without the write" "$start$coins" "" "" "" \
'phase end-screen
last hud_screen
lost CoinsCnt 10 '
check "a store behind the write" "$start$coins" 0 "" "" \
'phase end-screen
last hud_screen
lost CoinsCnt 10 0'
check "the user's level one write ahead" "$start$user" "" "" 4 \
'phase start-screen
last ui_click'
check "the user's level behind" "$start$user" "" "" 2 \
'phase start-screen
last ui_click
lost CurrentLevelIndex 3 2'

[ "$failures" -eq 0 ] && echo "kill-trace: every case passed"
exit $((failures > 0))
