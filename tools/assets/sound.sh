#!/usr/bin/env bash
# Makes one sound of the app's resource: 22050 Hz, mono, 16-bit WAV.
#
#   sound.sh speak ROW OUT               narration: ROW holds the espeak-ng voice, then the words
#   sound.sh effect ROW OUT              effect: ROW holds sox arguments that make it from nothing
#   sound.sh narration-recording WAV OUT a recorded word, trimmed and levelled like spoken ones
#   sound.sh effect-recording WAV OUT    a recorded effect, only converted
#
# Words go to espeak-ng through a file, never through the command line, so Arabic with its
# vowel marks arrives byte for byte.
set -euo pipefail
# sox -R seeds its noise and dither generators the same way each run: the same table gives the
# same bytes. -D leaves the samples undithered.

mode=$1 in=$2 out=$3
format=(-r 22050 -c 1 -b 16 -e signed-integer)
# Spoken words: cut the silence at both ends (the end while reversed, its fade-in being the
# fade-out), a few milliseconds of fade against clicks, then the peak to -1 dBFS.
level=(silence 1 0.01 -55d fade t 0.005 reverse silence 1 0.01 -55d fade t 0.01 reverse norm -1)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/daytiles-sound.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$(dirname "$out")"

case $mode in
  speak)
    voice=$(head -n 1 "$in")
    tail -n +2 "$in" >"$tmp/words.txt"
    espeak-ng -v "$voice" -b 1 -s 150 -f "$tmp/words.txt" -w "$tmp/spoken.wav"
    sox -R -D "$tmp/spoken.wav" "${format[@]}" "$tmp/out.wav" "${level[@]}"
    ;;
  effect)
    read -r -a effect <"$in"
    sox -R -D -n "${format[@]}" "$tmp/out.wav" "${effect[@]}"
    ;;
  narration-recording)
    sox -R -D "$in" "${format[@]}" "$tmp/out.wav" "${level[@]}"
    ;;
  effect-recording)
    sox -R -D "$in" "${format[@]}" "$tmp/out.wav"
    ;;
  *)
    echo "sound.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac

samples=$(soxi -s "$tmp/out.wav")
if [ "$samples" -lt 200 ]; then
  echo "sound.sh: $(basename "$out" .wav) came out silent or empty ($samples samples) from $in" >&2
  exit 1
fi
mv "$tmp/out.wav" "$out"
