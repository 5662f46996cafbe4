#!/usr/bin/env bash
# Installs the Debian packages named as arguments, refreshing the package
# lists first. Safe to run again: apt-get skips what is already there.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "$(basename "$0"): run as root (it uses apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Under scripts/test.sh the lists were refreshed at its start.
if [ -z "${DROVANE_DEPENDENCIES_INSTALLED:-}" ]; then
  apt-get update -qq
fi
apt-get install -y -qq --no-install-recommends "$@" >/dev/null
