#!/usr/bin/env bash
# Builds battle_sim and bench_battle in Release with profile feedback (GCC):
# an instrumented build, battle_sim played over many seeds, levels and draw
# modes to train it, then the optimised build in the same folder (the
# profiles are named after the objects' paths). The battles come out exactly
# as from the plain Release build; only the code's layout and branches change.
#
#   scripts/pgo_build.sh [BUILD_DIR] [TARGET...]   # default build/pgo, battle_sim bench_battle
#   scripts/pgo_build.sh --fingerprint             # the tree state a training is stamped with
#
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

# What the code and the training battles are made from: the committed trees of
# these paths and any local changes to them (notes and docs do not count).
inputs=(CMakeLists.txt cmake platform client app schema tools testkit bench data)
fingerprint() {
  local committed changes
  committed=$(git ls-tree HEAD -- "${inputs[@]}" 2>/dev/null | sha1sum | cut -c1-12)
  changes=$( { git diff HEAD -- "${inputs[@]}"; git ls-files --others --exclude-standard -- "${inputs[@]}"; } 2>/dev/null |
    sha1sum | cut -c1-12)
  echo "$committed+$changes"
}
if [ "${1:-}" = "--fingerprint" ]; then
  fingerprint
  exit 0
fi

build=${1:-build/pgo}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(battle_sim bench_battle)
for t in "${targets[@]}"; do
  if [ "$t" = battle_sim ]; then has_sim=1; fi
done
[ -n "${has_sim:-}" ] || targets+=(battle_sim)
jobs=${JOBS:-$(nproc)}
profiles=$(realpath -m "$build/pgo-profiles")

bash scripts/deps.sh
configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_TSAN=OFF \
    -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON -DQV_PGO="$1" -DQV_PGO_DIR="$profiles" >/dev/null
}

echo "== instrumented build in $build"
rm -rf "$profiles"
mkdir -p "$profiles"
configure generate
ninja -C "$build" -j "$jobs" "${targets[@]}"

# Counts from the code generator's runs during the build are not the game's.
find "$profiles" -name '*.gcda' -delete
echo "== training on battle_sim"
sim="$build/app/battle_sim"
train() {
  if ! "$sim" "$@" >/dev/null 2>&1; then
    echo "error: training run failed: battle_sim $*" >&2
    exit 1
  fi
}
for seed in $(seq 1001 1200); do train --seed "$seed"; done
for level in 10101 10102 10103 10104; do
  for draws in seeded succeed fail; do
    for seed in $(seq 2001 2010); do train --level "$level" --draws "$draws" --seed "$seed"; done
  done
done
for seed in 3001 3002 3003; do train --seed "$seed" --check; done
fingerprint >"$profiles/trained-on"

echo "== optimised build in $build"
configure use
ninja -C "$build" -j "$jobs" "${targets[@]}"
echo "built with profile feedback in $build: ${targets[*]}"
