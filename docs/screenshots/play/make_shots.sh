#!/bin/bash
# Makes the play-screen screenshots of this folder: one plant of each series at stage 0, at its
# pest stage and grown, by the program's own `shot` command, then reduces them to 256 colours.
#   docs/screenshots/play/make_shots.sh PROGRAM CONTENT_KIT [OUT]
# (OUT: where the pictures go, this folder by default; scripts/screenshots makes every folder)
set -e
PROG=${1:?the florimo program}
KIT=${2:?the content kit folder (with packaged/ and server/)}
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${3:-$HERE}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
while read -r series index stem pack flower; do
    storage=$WORK/storage-$series
    mkdir -p "$storage/Images/$series" "$storage/Sound/$series"
    [ "$pack" != "-" ] && unzip -q -o "$KIT/server/tv/ploven/images/$series/$pack.zip" -d "$storage/Images/$series/"
    [ "$series" != "vegetable1" ] && unzip -q -o "$KIT/server/tv/ploven/sound/$series.zip" -d "$storage/Sound/$series/"
    name=${series}_$((index + 1))_${stem}
    pest=3
    [ "$stem" = "wintersweet" ] && pest=2
    last=6
    [ "$flower" = "1" ] && last=5
    {
        echo "wait 6"
        echo "shot ${name}_1_stage0.png"
        for s in $(seq 0 $((last - 1))); do
            [ "$s" = "$pest" ] && echo "shot ${name}_2_pest.png"
            if [ "$s" = 1 ]; then echo "tap 1205 468"; else echo "tap 1205 578"; fi
            echo "wait 4"
        done
        echo "shot ${name}_3_end.png"
        echo "quit"
    } > "$WORK/$series.txt"
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$PROG" --headless --size 1280x720 --resources "$KIT/packaged" \
        --storage "$storage/" --server http://127.0.0.1:9 --script "$WORK/$series.txt" --record "$WORK/shots" --open "$series" "$index" > /dev/null 2>&1
done <<LIST
vegetable1 0 cucumber - 0
vegetable2 6 pumpkin pumpkin 0
fruit1 0 apple apple 0
fruit2 4 pear pear 0
flower1 0 rose rose 1
flower2 6 wintersweet wintersweet 1
crops1 0 corn corn 0
crops2 4 cotton cotton 0
quelite 3 fennel fennel 0
LIST
/usr/bin/python3 "$HERE/../../../scripts/quantize-shots.py" "$WORK/shots" "$OUT"
