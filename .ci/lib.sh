# shellcheck shell=bash
# What the CI scripts (.ci/run, .ci/web, .ci/platforms) share: each sources
# this file first. It moves to the top of the tree and sets what every preset
# reads from the environment:
# - CI=true: warnings are errors;
# - MORVEK_BUILD_SUFFIX=-ci: every preset builds into build-ci/PRESET instead
#   of build/PRESET, so a developer's build/ is never touched;
# - CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL: as many build jobs
#   and tests at once as the machine has cores, unless they are set already.

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit

export CI=true
export MORVEK_BUILD_SUFFIX=-ci
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL

# install_missing PACKAGE...: installs those of the Debian packages that are
# not installed yet.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# workflow PRESET: the workflow preset of that name, from scratch: configured
# anew into build-ci/PRESET, built, and tested (or packed) where it says so.
workflow() {
  cmake --workflow --preset "$1" --fresh
}

# copy_tree DIR: the source tree as git sees it, tracked files and untracked
# ones that are not ignored, copied into DIR.
copy_tree() {
  mkdir -p "$1"
  git ls-files -co --exclude-standard | tar -cf - -T - | tar -xf - -C "$1"
}
