# Reads a run's trace (JSON Lines) and prints the frames worth a screenshot, comma-separated:
# the start screen, the middle of the first pour, the first drawing half done and the first
# end screen, each half-way through its stretch of frames.
function frame() {
    match($0, /"frame":[0-9]+/)
    return substr($0, RSTART + 8, RLENGTH - 8) + 0
}
/"type":"hud_screen"/ && /"screen":"start"/ && !haveStart { start = frame(); haveStart = 1 }
/"type":"chapter_open"/ && /"kind":"pour"/ && !havePour { pour = frame(); havePour = 1 }
/"type":"chapter_close"/ && /"kind":"pour"/ && havePour && !havePourEnd { pourEnd = frame(); havePourEnd = 1 }
/"type":"chapter_open"/ && /"kind":"draw"/ && !haveDraw { draw = frame(); haveDraw = 1 }
/"type":"chapter_close"/ && /"kind":"draw"/ && haveDraw && !haveDrawEnd { drawEnd = frame(); haveDrawEnd = 1 }
/"type":"hud_screen"/ && /"screen":"end"/ && !haveEnd { end = frame(); haveEnd = 1; next }
/"type":"hud_screen"/ && haveEnd && !haveEndClose { endClose = frame(); haveEndClose = 1 }
END {
    if (!(haveStart && havePour && havePourEnd && haveDraw && haveDrawEnd && haveEnd && haveEndClose)) exit 1
    printf "%d,%d,%d,%d\n", (start + pour) / 2, (pour + pourEnd) / 2, (draw + drawEnd) / 2, (end + endClose) / 2
}
