#!/usr/bin/env bash
# Runs the libFuzzer targets of the readers, one after another, each for a time or a number of
# runs, from seed corpora gathered from data/ and the tests' fixtures. The targets are built
# first in the fuzz build folder (see fuzz/CMakeLists.txt for how to configure it).
#   scripts/fuzz.sh [--time SECONDS | --runs N] [TARGET...]   (default: 60 seconds, every target)
# Findings are kept as crash-* files in the build folder's fuzz-findings/.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TAVRIN_FUZZ_BUILD:-$source_dir/build-fuzz}
limit=(-max_total_time=60)
case "${1:-}" in
  --time) limit=(-max_total_time="$2"); shift 2 ;;
  --runs) limit=(-runs="$2"); shift 2 ;;
esac
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(movement index zip lists qor scorebridge acbl vantrecks cyclic kelvorn greco bicyclic sols)

corpus_root=$build_dir/fuzz-corpus
findings=$build_dir/fuzz-findings
mkdir -p "$findings"

# Copies files into a corpus under names of their own, as fixtures of one name are many.
seed_copies() {
  local folder=$1 file
  shift
  for file in "$@"; do
    cp "$file" "$folder/$(echo "$file" | md5sum | cut -c1-8)-$(basename "$file")"
  done
}

seed_files() {
  local target=$1 folder=$corpus_root/$1
  mkdir -p "$folder"
  case "$target" in
    movement) seed_copies "$folder" "$source_dir"/data/libraries/Standard/M*.mvt "$source_dir"/tests/*/fixtures/*.mvt ;;
    index) seed_copies "$folder" "$source_dir"/data/libraries/*/Index.idx "$source_dir"/tests/*/fixtures/Index.idx ;;
    zip)
      (cd "$source_dir/data/libraries" && zip -q -r "$folder/library.zip" Standard)
      python3 - "$folder" <<'PY'
import sys, zipfile
folder = sys.argv[1]
with zipfile.ZipFile(folder + "/climbs.zip", "w") as archive:
    archive.writestr("../outside.txt", "x")
    archive.writestr("Standard\\Index.idx", "00000")
with zipfile.ZipFile(folder + "/link.zip", "w") as archive:
    info = zipfile.ZipInfo("Standard")
    info.create_system = 3
    info.external_attr = 0o120777 << 16
    archive.writestr(info, "../outside")
    archive.writestr("Standard/M00001.mvt", "0000")
PY
      ;;
    lists)
      # The first byte picks the reader: 0 the type list, 1 the reference list, 2 settings.
      { printf '\0'; cat "$source_dir/data/movement.nms"; } >"$folder/types"
      { printf '\1'; cat "$source_dir/data/movement.ref"; } >"$folder/references"
      printf '\2[Profile]\nThreads=3\nQuality=98.5\n[Finder]\nRemember=true\n' >"$folder/settings" ;;
  esac
}

for target in "${targets[@]}"; do
  nice cmake --build "$build_dir" -j2 --target "fuzz_$target" >/dev/null
  [[ -d $corpus_root/$target ]] || seed_files "$target"
  echo "== fuzz_$target"
  nice -n 19 "$build_dir/fuzz/fuzz_$target" "${limit[@]}" -artifact_prefix="$findings/$target-" \
    -print_final_stats=1 "$corpus_root/$target"
done
