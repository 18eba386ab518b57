#!/usr/bin/env bash
# gallery-screenshots.sh [BUILD]: the skin gallery's pictures in docs/screenshots, made from a
# 64-bit Windows build (default build/win64, which must hold kalvo_demo.exe): the gallery tour
# (app/demo/gallery.script) runs in the build's Wine session, on its private Xvfb, and leaves
#   gallery.png                         the gallery window
#   gallery-hover-fade-000.png ...      pictures of the fade as the mouse comes over
#                                       sSpeedButton1, from the normal to the hot look
#   gallery-hover-fade.gif              all of that fade's pictures, the button twice as large
#   gallery-glow.png                    the window with the glow around the hovered button,
#                                       read from the display while the tour pauses (a glow is
#                                       a window of its own; scripts/gallery_pictures.py)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
program="$build/app/kalvo_demo.exe"
[ -f "$program" ] || { echo "no $program: build the target kalvo_demo first" >&2; exit 1; }
session="$build/wine-session"
shots="$root/docs/screenshots"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/wine-session.sh" start "$session" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$session"; rm -rf "$work"' EXIT
source "$session/env" # DISPLAY of the session's Xvfb

(cd "$work" && KALVO_AUTOMATION="Z:$root/app/demo/gallery.script" \
    KALVO_AUTOMATION_LOG="Z:$work/gallery.log" "$root/scripts/wine-run.sh" "$session" "$program") &
tour=$!

# The hot look is written just before the tour's pause: the glow is up until it ends.
for _ in $(seq 1 300); do
    [ -s "$work/gallery-hot.png" ] && break
    kill -0 $tour 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/gallery-hot.png" ] || { echo "the tour did not reach its pause"; cat "$work/gallery.log"; exit 1; }
sleep 0.2 # the file is written whole
/usr/bin/python3 "$root/scripts/gallery_pictures.py" glow "$work/gallery-hover.json" \
    "$work/gallery-hot.png" "$work/gallery-glow.png"

wait $tour || { echo "the gallery tour failed:"; cat "$work/gallery.log"; exit 1; }

mkdir -p "$shots"
rm -f "$shots"/gallery-hover-fade-*.png
cp "$work/gallery.png" "$work/gallery-glow.png" "$shots/"
/usr/bin/python3 "$root/scripts/gallery_pictures.py" fade "$work" "$shots"
# The animation: a pause on the normal look, the steps 20 ms apart, a pause on the hot look.
mapfile -t frames < <(ls "$work/frames/"*.png)
convert -delay 60 "${frames[0]}" -delay 2 "${frames[@]:1:${#frames[@]}-2}" \
    -delay 120 "${frames[-1]}" -loop 0 "$shots/gallery-hover-fade.gif"
echo "gallery pictures in $shots"
