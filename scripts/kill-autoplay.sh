#!/usr/bin/env bash
# Kills headless autoplay with SIGKILL at random moments, again and again on one player data
# folder, and checks after each kill that the preference store is whole and consistent:
# it passes an integrity check, the user's record is whole JSON and was never found
# unreadable, no stored value went back or vanished, every level up to "CoinsPaidLevel" was
# paid once (10 x the level number the player sees), a write the run had got past is in the
# store (or a later one: a write is traced once it is stored, so the store may be one write
# ahead of the trace), and the next launch starts at the stored level (the user's
# "CurrentLevelIndex"). A kill may cut the trace's last line short; it is left unread.
#
#   scripts/kill-autoplay.sh [KILLS [BUILD_DIR [SEED]]]    (defaults: 200, build/dev, 1)
#
# Builds nothing. Most kills come after a random delay within a whole run; every fourth
# waits for a moment the store is written around (the end screen opening, its coins being
# stored, Continue, a level being replaced) and kills at most 2 ms after it.
# Exits non-zero on any failure; KEEP=1 keeps the work folder (data and traces).
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

kills=${1:-200}
build=${2:-build/dev}
seed=${3:-1}
levels=6  # per run, so kills land between levels as well
game="$build/app/sandart"
userKey=Zarvo.Meta.Core.Model.User.User  # the user's record, a JSON text with the level index

if ! [[ "$kills" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || [ "$kills" -lt 1 ]; then
  echo "usage: $0 [KILLS [BUILD_DIR [SEED]]]" >&2
  exit 2
fi
if [ ! -x "$game" ]; then
  echo "$game is missing; build it first:" >&2
  echo "  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug && cmake --build $build --target sandart" >&2
  exit 2
fi
ensure_packages "${SANDART_CHECK_PACKAGES[@]}" || exit 2

work=$(mktemp -d "${TMPDIR:-/tmp}/kill-autoplay.XXXXXX")
data="$work/data"
RANDOM=$seed
failures=()
damagedSeen=0 coinsOff=0 cutLines=0
declare -A phases lastEvents

fail() { failures+=("kill $kill (seed $runSeed, $how): $*"); }

# Reads the store as the last kill left it, from a copy so the game later recovers the
# original itself. Sets storeState (ok, missing or the check's verdict) and the
# store_<key> variables (empty when the key is absent); store_CurrentLevelIndex is the level
# index inside the user's record, which must be whole JSON and never be found unreadable.
readStore() {
  store_CoinsCnt="" store_CoinsPaidLevel="" store_CurrentLevelIndex=""
  local copy="$work/copy" f
  rm -rf "$copy" && mkdir -p "$copy"
  if [ ! -e "$data/prefs.db" ]; then
    storeState=missing
    return
  fi
  for f in "$data"/prefs.db "$data"/prefs.db-wal "$data"/prefs.db-shm; do
    [ -e "$f" ] && cp "$f" "$copy/"
  done
  storeState=$(sqlite3 -batch "$copy/prefs.db" "PRAGMA integrity_check;" 2>&1 | tr '\n' ' ')
  storeState=${storeState% }
  [ "$storeState" = ok ] || return
  local key value kind
  while IFS='|' read -r key value kind; do
    if [ "$kind" != integer ]; then
      storeState="\"$key\" holds $kind $value, not an integer"
      return
    fi
    printf -v "store_$key" '%s' "$value"
  done < <(sqlite3 -batch "$copy/prefs.db" \
    "SELECT key, value, typeof(value) FROM prefs WHERE key IN ('CoinsCnt', 'CoinsPaidLevel')
     UNION ALL
     SELECT 'CurrentLevelIndex', json_extract(value, '$.CurrentLevelIndex.Value'),
            typeof(json_extract(value, '$.CurrentLevelIndex.Value'))
     FROM prefs WHERE key = '$userKey' AND json_valid(value);" 2>&1)
  local unreadable
  unreadable=$(sqlite3 -batch "$copy/prefs.db" \
    "SELECT key FROM prefs WHERE (key = '$userKey' AND NOT json_valid(value)) OR key = '$userKey.damaged';" 2>&1)
  [ -z "$unreadable" ] || storeState="the user's record is unreadable ($unreadable)"
}

# What scripts/kill-trace.awk reads in a run's trace ($1), its whole lines only, against the
# store as readStore left it.
readTrace() {
  awk -v lines="$(wc -l <"$1")" -v store_CoinsCnt="$store_CoinsCnt" -v store_CoinsPaidLevel="$store_CoinsPaidLevel" \
    -v store_CurrentLevelIndex="$store_CurrentLevelIndex" -f scripts/kill-trace.awk "$1"
}

# Checks the store after a run against the values before it ($before_*) and what
# readTrace found in the run's trace ($1).
checkStore() {
  local result=$1 key was now
  if [ "$storeState" != ok ] && { [ "$storeState" != missing ] || [ -n "$before_CurrentLevelIndex$before_CoinsCnt" ]; }; then
    fail "the store does not read back: $storeState"
    return
  fi
  local damaged
  damaged=$(find "$data" -maxdepth 1 -name 'prefs.db.damaged-*' ! -name '*-wal' ! -name '*-shm' 2>/dev/null | wc -l)
  if [ "$damaged" -gt "$damagedSeen" ]; then
    fail "the game found the store damaged and moved it aside (see $data)"
    damagedSeen=$damaged
  fi
  for key in CoinsCnt CoinsPaidLevel CurrentLevelIndex; do
    was=before_$key now=store_$key
    if [ -n "${!was}" ] && [ -z "${!now}" ]; then
      fail "\"$key\" vanished (was ${!was})"
    elif [ -n "${!was}" ] && [ "${!now}" -lt "${!was}" ]; then
      fail "\"$key\" went back from ${!was} to ${!now}"
    fi
  done

  # Every level 0..paid was passed and paid once: coins are the sum of 10 x (n + 1).
  local paid=${store_CoinsPaidLevel:--1} coins=${store_CoinsCnt:-0} level=${store_CurrentLevelIndex:-0}
  # A difference is reported by the run that made it, not again by every run after.
  local owed=$((5 * (paid + 1) * (paid + 2)))
  if [ $((coins - owed)) -ne "$coinsOff" ]; then
    fail "\"CoinsCnt\" is $coins but levels 1..$((paid + 1)) pay $owed (before: coins ${before_CoinsCnt:-none}, paid ${before_CoinsPaidLevel:-none}; now paid ${store_CoinsPaidLevel:-none})"
    coinsOff=$((coins - owed))
  fi
  # The level is saved on Continue, after its coins: it is the paid one (killed on the end
  # screen) or the one after it.
  if [ "$level" -ne "$paid" ] && [ "$level" -ne $((paid + 1)) ]; then
    fail "\"CurrentLevelIndex\" $level does not follow \"CoinsPaidLevel\" ${store_CoinsPaidLevel:-none}"
  fi

  local line kind name value held
  while read -r line; do
    read -r kind name value held <<<"$line"
    case $kind in
      first_level)
        if [ "$name" -ne "${before_CurrentLevelIndex:-0}" ]; then
          fail "the run started at level index $name, the store said ${before_CurrentLevelIndex:-0}"
        fi ;;
      error) fail "the run logged an error: ${line#error }" ;;
      lost) fail "the run had set \"$name\" to $value and gone on, the store holds ${held:-nothing}" ;;
    esac
  done <<<"$result"
}

# Milliseconds a run of the given options takes at most over two tries.
timeRun() {
  local try start ms longest=0
  for try in 1 2; do
    rm -rf "$work/calibration"
    start=$(date +%s%N)
    "$game" --headless --autoplay --seed "$seed" --data-dir "$work/calibration" "$@" >/dev/null 2>&1
    ms=$((($(date +%s%N) - start) / 1000000))
    [ "$ms" -gt "$longest" ] && longest=$ms
  done
  rm -rf "$work/calibration"
  echo "$longest"
}
# Loading takes much of a run's time: the delays start half-way through it, so most kills
# land in play while some still hit the launch (the store is opened there).
startMs=$(timeRun --frames 1)
runMs=$(timeRun --levels "$levels")
firstMs=$((startMs / 2)) spanMs=$((runMs + runMs / 10 - startMs / 2))
echo "kill-autoplay: $kills kills of $game; a run of $levels levels takes about $runMs ms, ${startMs} ms of it loading; data in $data"

triggers=('"screen":"end"' '"key":"CoinsPaidLevel"' '"type":"ui_click"' '"event":"level_complete"'
          '"type":"level_destroyed"' '"type":"level_created"')
kill=0 runs=0 finished=0
readStore
while [ "$kill" -lt "$kills" ] && [ "$runs" -lt $((3 * kills)) ]; do
  runs=$((runs + 1))
  runSeed=$((seed + runs))
  before_CoinsCnt=$store_CoinsCnt before_CoinsPaidLevel=$store_CoinsPaidLevel
  before_CurrentLevelIndex=$store_CurrentLevelIndex
  trace="$work/run-$runs.jsonl"
  : >"$trace"  # made first, so the trace is followed from its first line

  "$game" --headless --autoplay --levels "$levels" --seed "$runSeed" --data-dir "$data" \
    --trace "$trace" >"$work/run-$runs.out" 2>&1 &
  pid=$!
  if [ $((runs % 4)) -eq 0 ]; then
    trigger=${triggers[RANDOM % ${#triggers[@]}]}
    how="after $trigger"
    # The game runs dozens of frames a millisecond: follow the trace as it grows and kill
    # at once, or after up to 2 ms.
    grep -qm1 -F "$trigger" < <(tail --pid="$pid" -n +1 -f "$trace" 2>/dev/null)
    delay=$((RANDOM % 3))
  else
    delay=$((firstMs + (RANDOM * 32768 + RANDOM) % (spanMs + 1)))
    how="after ${delay} ms"
  fi
  [ "$delay" -eq 0 ] || sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  status=$?

  readStore
  result=$(readTrace "$trace")
  if [ "$status" -eq 137 ]; then
    kill=$((kill + 1))
    phase=$(sed -n 's/^phase //p' <<<"$result")
    last=$(sed -n 's/^last //p' <<<"$result")
    phases[$phase]=$((${phases[$phase]:-0} + 1))
    lastEvents[$last]=$((${lastEvents[$last]:-0} + 1))
    grep -qx cut <<<"$result" && cutLines=$((cutLines + 1))
  elif [ "$status" -eq 0 ]; then
    finished=$((finished + 1))
    how="$how, ran to the end"
  else
    fail "the game exited with status $status: $(tail -3 "$work/run-$runs.out" | tr '\n' ' ')"
  fi
  checkStore "$result"
done

echo "kill-autoplay: $kill kills in $runs runs ($finished ran to the end before the kill)"
echo "store at the end: CoinsCnt ${store_CoinsCnt:-none}, CoinsPaidLevel ${store_CoinsPaidLevel:-none}, CurrentLevelIndex ${store_CurrentLevelIndex:-none}"
echo "where the kills landed:"
for phase in launch start-screen play pour draw end-screen between-levels run-end; do
  printf '  %-17s %d\n' "$phase" "${phases[$phase]:-0}"
done
echo "killed runs whose trace ends in a cut line: $cutLines"
echo "last trace event of a killed run:"
for last in "${!lastEvents[@]}"; do printf '  %-17s %d\n' "$last" "${lastEvents[$last]}"; done | sort -k2,2nr
if [ ${#failures[@]} -gt 0 ]; then
  echo "${#failures[@]} failures (data and traces kept in $work):"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "no failures"
[ "${KEEP:-0}" = 1 ] && echo "kept $work" || rm -rf "$work"
