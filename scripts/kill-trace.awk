# Reads the trace of a run that may have been killed (JSON Lines) and prints, one per line:
#   phase NAME          where the run was when it stopped: launch, start-screen, play (no
#                       chapter open), pour, draw, end-screen, between-levels (from Continue
#                       to the next level's creation), run-end
#   last TYPE           the type of the last whole event (none for an empty trace)
#   cut                 the kill cut the last line short (it is not read)
#   first_level N       the 0-based level index of the first "game_start_level", when there is one
#   error LINE          the first log event of level error
#   lost KEY VALUE HELD the last write of KEY (CoinsCnt, CoinsPaidLevel, the user's record)
#                       that the game had moved past (a pref_set followed by an event of another
#                       type, so the store call had returned) is not in the store: it holds HELD
#                       (empty when the key is absent), neither VALUE nor a later value. A write
#                       of the user's record counts as one of "CurrentLevelIndex", with the level
#                       index the record holds
#
# Variables (awk -v):
#   lines               how many lines end in a newline (wc -l): a kill can cut the last line
#                       at a page boundary, and the lines past this count are not read
#   store_KEY           the value of KEY in the store after the run, for each KEY above; the
#                       store may be one write ahead of the trace (a write is traced once it is
#                       in the file, and the kill can come between), and these values only grow,
#                       so a later value holds the write too
function field(name,    pattern, value) {
    pattern = "\"" name "\":(\"[^\"]*\"|-?[0-9.]+)"
    if (!match($0, pattern)) return ""
    value = substr($0, RSTART + length(name) + 3, RLENGTH - length(name) - 3)
    gsub(/"/, "", value)
    return value
}
# The level index inside the user's record, a JSON text within the trace line:
# ...\"CurrentLevelIndex\": {\n    \"Value\": 5,...
function userLevel(    value) {
    if (!match($0, /CurrentLevelIndex\\": \{\\n *\\"Value\\": -?[0-9]+/)) return "unreadable"
    value = substr($0, RSTART, RLENGTH)
    sub(/.*: /, "", value)
    return value
}
function held(key) {
    if (key == "CoinsCnt") return store_CoinsCnt
    if (key == "CoinsPaidLevel") return store_CoinsPaidLevel
    return store_CurrentLevelIndex
}
BEGIN { phase = "launch"; last = "none" }
lines != "" && NR > lines + 0 { cut = 1; next }
{
    type = field("type")
    last = type
    if (type == "pref_set") {
        key = field("key")
        if (key == "Zarvo.Meta.Core.Model.User.User") pending["CurrentLevelIndex"] = userLevel()
        else if (key == "CoinsCnt" || key == "CoinsPaidLevel") pending[key] = field("value")
        next
    }
    for (key in pending) { done[key] = pending[key]; delete pending[key] }
    if (type == "hud_screen") {
        screen = field("screen")
        if (screen == "end") phase = "end-screen"
        else if (screen == "play") phase = "play"
        else if (phase != "between-levels") phase = "start-screen"
    } else if (type == "chapter_open") phase = field("kind")
    else if (type == "chapter_close") phase = "play"
    else if (type == "ui_click" && phase == "end-screen") phase = "between-levels"
    else if (type == "level_created") phase = "start-screen"
    else if (type == "analytics" && field("name") == "game_start_level" && firstLevel == "") {
        firstLevel = field("level_number") - 1
    } else if (type == "run_end") phase = "run-end"
    else if (type == "log" && field("level") == "error" && error == "") error = substr($0, 1, 300)
}
END {
    print "phase " phase
    print "last " last
    if (cut) print "cut"
    if (firstLevel != "") print "first_level " firstLevel
    if (error != "") print "error " error
    for (key in done) {
        value = held(key)
        if (done[key] !~ /^-?[0-9]+$/ || value == "" || value + 0 < done[key] + 0) print "lost " key " " done[key] " " value
    }
}
