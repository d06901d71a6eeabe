#!/usr/bin/env bash
# Screenshots of every page in every language at three screen sizes, taken with two builds of
# daytiles-script and compared: a change to how the app draws must not change what a child sees.
#   tools/bench/check-shots.sh OLD_DAYTILES_SCRIPT NEW_DAYTILES_SCRIPT [SHOT_COMPARE]
set -euo pipefail
old=$1 new=$2
compare=${3:-$(dirname "$new")/tools/bench/shot-compare}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

# The settings page's language buttons, then a tour of the pages (design units).
declare -A button=([french]="170 420" [english]="398 420" [arabic]="626 420" [lebanese]="854 420")
tour() {
  cat <<SCRIPT
wait 4500
tap ${button[$1]}
wait 300
shot $2/page01.png
tap 780 679
wait 300
shot $2/page01b.png
tap 155 327
wait 300
shot $2/page02.png
tap 864 44
wait 400
shot $2/page02-panel.png
tap 632 562
wait 400
tap 297 386
wait 300
shot $2/yesterdaypage.png
drag 271 414 507 364
wait 400
shot $2/yesterdaypage-answer.png
tap 84 48
wait 300
tap 517 386
wait 300
shot $2/todaypage.png
tap 84 48
wait 300
tap 737 386
wait 300
shot $2/tomorrowpage.png
tap 84 48
wait 300
tap 122 569
wait 300
shot $2/clock.png
SCRIPT
}

status=0
for size in 1280x800 1024x600 2560x1600; do
  for language in french english arabic lebanese; do
    for build in old new; do
      mkdir -p "$out/$build/$size-$language"
      binary=$old
      [ $build = new ] && binary=$new
      tour $language "$out/$build/$size-$language" |
        "$binary" --screen "$size" --now 2026-03-04T10:15:30 --storage "$out/$build/$size-$language/storage" >/dev/null
    done
    for shot in "$out"/old/$size-$language/*.png; do
      name=$size-$language/$(basename "$shot")
      if verdict=$("$compare" "$shot" "$out/new/$name"); then echo "$name: $verdict"; else
        echo "$name: $verdict"
        status=1
      fi
    done
  done
done
exit $status
