#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the door.
set -euo pipefail
packages=(build-essential cmake pkg-config clang-format libncurses-dev libgtest-dev libgmock-dev
          libbenchmark-dev libvterm-dev clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
