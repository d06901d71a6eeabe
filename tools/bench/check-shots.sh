#!/usr/bin/env bash
# Screenshots of every page of the route table, with the panels and dialogs a tap opens, in every
# language at three screen sizes, taken with two builds of daytiles-script and compared: a change
# to how the app draws must not change what a child sees. The runs use the test clock and the
# seeded random source, so pendulums, clock hands and falling letters stand where they stood:
# a build compared with itself gives no difference.
#   tools/bench/check-shots.sh OLD_DAYTILES_SCRIPT NEW_DAYTILES_SCRIPT [SHOT_COMPARE]
# SHOT_KEEP=DIR keeps the shots (DIR/old, DIR/new) and writes the differences as DIR/diff/*.png.
set -euo pipefail
old=$1 new=$2
compare=${3:-$(dirname "$new")/tools/bench/shot-compare}
if [ -n "${SHOT_KEEP:-}" ]; then
  out=$SHOT_KEEP
  rm -rf "$out/old" "$out/new" "$out/diff"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
export QT_QPA_PLATFORM=offscreen

# The settings page's language buttons (design units); everything after them is tapped by name.
declare -A button=([french]="170 420" [english]="398 420" [arabic]="626 420" [lebanese]="854 420")

# Settings page, home menu and its language panel, then the day board and each of its question
# pages (a first answer where one shows more), the clock page, the drawing board with its two
# dialogs, the planner with its day editor and delete question, the letter game with letters
# falling, and the day-change dialog.
tour() {
  local o=$2
  cat <<SCRIPT
wait 4500
tap ${button[$1]}
wait 300
shot $o/page01.png
tap 780 679
wait 300
shot $o/page01b.png
tap @newwidget
wait 400
shot $o/page01b-panel.png
tap @newwidget/panel/cancel
wait 400
tap @calendar
wait 300
shot $o/page02.png
tap @newwidget
wait 400
shot $o/page02-panel.png
tap @newwidget/panel/cancel
wait 400
tap @holder/seconddigit
wait 300
shot $o/numberpage.png
drag @four @seconddigit
wait 400
shot $o/numberpage-answer.png
wait 1200
tap @back
wait 300
tap @holder/month
wait 300
shot $o/monthpage.png
tap @arrowright
wait 400
shot $o/monthpage-arrow.png
tap @back
wait 300
tap @holder/year
wait 300
shot $o/yearpage.png
tap @back
wait 300
tap @holder/yesterday
wait 300
shot $o/yesterdaypage.png
drag @monday @yesterday
wait 400
shot $o/yesterdaypage-answer.png
wait 1200
tap @back
wait 300
tap @holder/today
wait 300
shot $o/todaypage.png
tap @back
wait 300
tap @holder/tomorrow
wait 300
shot $o/tomorrowpage.png
tap @back
wait 300
tap @holder/activity
wait 300
shot $o/activitypage.png
tap @arrowright
wait 400
shot $o/activitypage-arrow.png
tap @back
wait 300
tap @holder/meteo
wait 300
shot $o/meteopage.png
drag @sun @meteo
wait 400
shot $o/meteopage-answer.png
wait 1200
tap @back
wait 300
tap @holder/season
wait 300
shot $o/seasonpage.png
drag @spring @season
wait 400
shot $o/seasonpage-answer.png
wait 1200
tap @confirm
wait 600
shot $o/page02-answered.png
tap @horloge
wait 300
shot $o/clock.png
wait 1234
shot $o/clock-later.png
tap @back
wait 300
tap @back
wait 300
tap @drawing
wait 300
shot $o/notepad.png
drag 300 200 700 500
wait 300
shot $o/notepad-stroke.png
tap @clear
wait 400
shot $o/notepad-clear.png
tap @eraserdialog/no
wait 400
tap @planer
wait 400
shot $o/notepad-planner.png
tap @savetoplaner/no
wait 400
tap @back
wait 300
tap @planer
wait 300
shot $o/planer.png
tap @next
wait 400
shot $o/planer-next.png
tap @s1
wait 400
tap @itemadder/itemdialog/writetext
type Lundi
wait 300
shot $o/planer-editor.png
tap @itemadder/itemdialog/trash
wait 400
shot $o/planer-trash.png
tap @trashdialog/no
wait 400
tap @itemadder/itemdialog/cancel
wait 400
tap @back
wait 300
tap @game
wait 300
shot $o/game1page.png
wait 3000
shot $o/game1page-letters.png
tap @back
wait 300
tap @calendar
wait 300
now 2026-03-05T00:00:05
wait 60500
shot $o/resettime.png
SCRIPT
}

status=0
for size in 1280x800 1024x600 2560x1600; do
  # The eight runs of a size (four languages, two builds) at once.
  pids=()
  for language in french english arabic lebanese; do
    for build in old new; do
      dir=$out/$build/$size-$language
      mkdir -p "$dir"
      binary=$old
      [ $build = new ] && binary=$new
      tour $language "$dir" |
        "$binary" --screen "$size" --now 2026-03-04T10:15:30 --storage "$dir/storage" >/dev/null 2>"$dir/stderr" &
      pids+=($!)
    done
  done
  i=0
  for language in french english arabic lebanese; do
    for build in old new; do
      if ! wait "${pids[$i]}"; then
        echo "$size-$language: the $build build's script failed: $(grep -v XDG_RUNTIME_DIR "$out/$build/$size-$language/stderr" | tail -1)"
        status=1
      fi
      i=$((i + 1))
    done
  done
  for language in french english arabic lebanese; do
    for shot in "$out"/old/$size-$language/*.png; do
      [ -e "$shot" ] || continue
      name=$size-$language/$(basename "$shot")
      if verdict=$("$compare" "$shot" "$out/new/$name"); then echo "$name: $verdict"; else
        echo "$name: $verdict"
        status=1
        if [ -n "${SHOT_KEEP:-}" ]; then
          mkdir -p "$out/diff/$size-$language"
          "$compare" "$shot" "$out/new/$name" "$out/diff/$name" >/dev/null || true
        fi
      fi
    done
  done
done
exit $status
