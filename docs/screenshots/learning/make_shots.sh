#!/bin/bash
# Makes the learning-panel screenshots of this folder by the program's own `shot` command, then
# reduces them to 256 colours.
#   docs/screenshots/learning/make_shots.sh PROGRAM CONTENT_KIT [OUT]
# (OUT: where the pictures go, this folder by default; scripts/screenshots makes every folder)
set -e
PROG=${1:?the florimo program}
KIT=${2:?the content kit folder (with packaged/ and server/)}
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${3:-$HERE}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The plant's packs in a storage folder of its own, as the downloads leave them.
storage_for() {
    local series=$1 pack=$2 storage=$WORK/storage-$1-$2
    mkdir -p "$storage/Images/$series" "$storage/Sound/$series"
    [ "$pack" != "-" ] && unzip -q -o "$KIT/server/tv/ploven/images/$series/$pack.zip" -d "$storage/Images/$series/"
    [ "$series" != "vegetable1" ] && unzip -q -o "$KIT/server/tv/ploven/sound/$series.zip" -d "$storage/Sound/$series/"
    echo "$storage/"
}
# shot NAME SERIES INDEX PACK LANG SCRIPT-LINES...: the play screen opened by --open, the lines played.
shot() {
    local name=$1 series=$2 index=$3 pack=$4 lang=$5
    shift 5
    printf '%s\n' "$@" "shot $name.png" quit >"$WORK/$name.txt"
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$PROG" --headless --size 1280x720 --resources "$KIT/packaged" \
        --storage "$(storage_for "$series" "$pack")" --server http://127.0.0.1:1 --lang "$lang" \
        --script "$WORK/$name.txt" --record "$WORK/shots" --open "$series" "$index" >/dev/null 2>&1
}
grow=()  # the upper tool once a stage (the watering can at the second), up to the grown plant
for s in 0 1 2 3 4 5; do
    if [ "$s" = 1 ]; then grow+=("tap 1205 468"); else grow+=("tap 1205 578"); fi
    grow+=("wait 4")
done
shot two_characters_zhima crops2 2 sesame zh "wait 6"
shot three_characters_hamigua fruit1 7 Hamimelon zh "wait 6"
shot writing fruit1 7 Hamimelon zh "wait 6" "tap 336 563" "wait 1.2"
shot rhyme_tab vegetable1 2 - zh "wait 6"
shot encyclopaedia_scrolled vegetable1 2 - zh "wait 6" "tap 375 462" "wait 14"
shot english vegetable1 1 - en "wait 6"
shot neighbour_buttons crops1 0 corn zh "wait 6" "${grow[@]}"
/usr/bin/python3 "$HERE/../../../scripts/quantize-shots.py" "$WORK/shots" "$OUT"
