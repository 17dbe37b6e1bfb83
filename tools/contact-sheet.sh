#!/usr/bin/env bash
# The catalogue at a glance: every level as a new player first sees it (a fresh start with that level
# first, one second after it is playable), shot at 1080 x 1920 and shown an eighth of that size, ten
# to a row in catalogue order, written as one PNG.
#   tools/contact-sheet.sh [OUT.png]     (default docs/contact-sheet.png)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)" --target riddlet
out=$(realpath -m "${1:-docs/contact-sheet.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t levels < <(node -e 'for (const l of JSON.parse(require("fs").readFileSync(process.argv[1])).levelPrefabs) console.log(l)' \
                      content/LevelTable.json)
shoot() {  # catalogue index, level name ("Level N": the remote order puts level N first)
  local dir="$work/run$1"
  mkdir -p "$dir"
  printf '{ "firebase": { "remoteConfig": { "android_data_level_9": "{\\"levelIndex\\":[%d],\\"changeNumber\\":1}" } } }\n' \
    "${2##* }" > "$dir/order.json"
  { cat tests/solutions/start.script; echo "+1 screenshot shot.png"; echo "+0 quit"; } > "$dir/look.script"
  if build/release/app/riddlet --headless --size 1080x1920 --data-dir "$dir/data" --sim "$dir/order.json" \
       --script "$dir/look.script" --screenshot-dir "$dir" >/dev/null 2>"$dir/log"; then
    mv "$dir/shot.png" "$work/$1.png"
  else
    echo "contact sheet: $2 did not run: $(tail -1 "$dir/log")" >&2
  fi
}
jobs=$(nproc)
for i in "${!levels[@]}"; do
  shoot "$i" "${levels[$i]}" &
  (( (i + 1) % jobs == 0 )) && wait
done
wait

# Laid out as an SVG over the shots and rendered by librsvg, like the game's own drawings.
w=135 h=240 label=24 columns=10
rows=$(( (${#levels[@]} + columns - 1) / columns ))
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$((columns * w))\" height=\"$((rows * (h + label)))\">"
  echo "<rect width=\"100%\" height=\"100%\" fill=\"#2b2d42\"/>"
  for i in "${!levels[@]}"; do
    x=$(( i % columns * w )) y=$(( i / columns * (h + label) ))
    [ -f "$work/$i.png" ] && echo "<image href=\"$i.png\" x=\"$x\" y=\"$y\" width=\"$w\" height=\"$h\"/>"
    echo "<text x=\"$((x + w / 2))\" y=\"$((y + h + 17))\" font-family=\"DejaVu Sans\" font-size=\"14\" fill=\"#ffffff\"" \
         "text-anchor=\"middle\">$((i + 1)). ${levels[$i]}</text>"
  done
  echo "</svg>"
} > "$work/sheet.svg"
rsvg-convert --output "$out" "$work/sheet.svg"
pngquant --speed 3 --strip --force --output "$out" -- "$out"  # 256 colours: a third of the size
echo "contact sheet: $out (${#levels[@]} levels)"
