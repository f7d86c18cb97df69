#!/bin/bash
# Makes the home and plant-menu screenshots of this folder by the remote's keys alone, with the
# program's own `shot` command, then reduces them to 256 colours.
#   docs/screenshots/screens/make_shots.sh PROGRAM CONTENT_KIT [OUT]
# (OUT: where the pictures go, this folder by default; scripts/screenshots makes every folder)
set -e
PROG=${1:?the florimo program}
KIT=${2:?the content kit folder (with packaged/)}
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${3:-$HERE}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
key() { echo "key $1"; echo "wait 0.1"; }
# A menu's background fetch fails (no server listens); its toast comes in real time, so the shot
# waits for the fetch to end and the toast to go, whatever the machine's load.
settled() { echo "wait 0.2"; echo "downloads 10"; echo "wait 2.5"; }
categories() {  # from the category point of the vegetables, every category in turn
    local lang=$1
    echo "shot menu_1_vegetables_$lang.png"
    local n=2
    for name in fruits flowers crops seasonings; do
        key 22; key 23; settled
        echo "shot menu_${n}_${name}_$lang.png"
        n=$((n + 1))
    done
}
{
    echo "wait 2.6"
    echo "shot home_1_first_start_box.png"
    key 23; echo "wait 3.5"; settled  # the menu, once the toast of its failed background fetch is gone
    categories zh
    for i in 1 2 3 4 5; do key 21; done  # to the home button
    key 23; echo "wait 3.5"
    echo "shot home_2_zh_hand_on_fruits.png"
    key 19; key 23
    echo "shot home_3_en_hand_on_language.png"
    key 22; key 22; key 23; echo "wait 3.5"; settled
    categories en
    echo "quit"
} > "$WORK/menus.txt"
{
    echo "wait 6.5"
    key 21
    echo "shot play_hand_on_first_character.png"
    echo "quit"
} > "$WORK/play.txt"
for road in menus play; do
    extra=()
    [ "$road" = play ] && extra=(--open vegetable1 2)
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$PROG" --headless --size 1280x720 --resources "$KIT/packaged" \
        --storage "$WORK/storage/" --server http://127.0.0.1:9 --script "$WORK/$road.txt" --record "$WORK/shots" "${extra[@]}" > /dev/null 2>&1
done
/usr/bin/python3 "$HERE/../../../scripts/quantize-shots.py" "$WORK/shots" "$OUT"
