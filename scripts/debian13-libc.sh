#!/usr/bin/env bash
# Fetches Debian 13's C library (the libc6 package of trixie, for this machine's
# architecture) and unpacks it into DIR, without installing it or touching the
# machine's own apt state, so that a program can be started through that library's
# loader:
#
#   scripts/debian13-libc.sh DIR
#   DIR/loader --library-path DIR/lib:/usr/lib/$(gcc -print-multiarch) PROGRAM ARGS
#
# Prints the loader's path. The mirror is the one this machine's own apt sources name
# for Debian 12, with the suite changed to trixie; apt-get runs on a configuration and
# a package list of its own in DIR/apt. Says so and fails when the package cannot be
# fetched.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)

# The Debian mirror of this machine's sources: the first entry for bookworm (one-line
# sources.list or deb822 .sources), not its security or updates suites.
mirror_of_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" {
           uri = ""; suite = "";
           for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { uri = $i; suite = $(i + 1); break }
           if (suite == "bookworm") { print uri; exit }
         }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           uris = ""; suites = ""; types = "";
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
             if ($i ~ /^Suites:/) { suites = " " $i " "; sub(/^ Suites:/, "", suites) }
             if ($i ~ /^Types:/) types = $i
           }
           if (types ~ /(^|[ \t])deb([ \t]|$)/ && suites ~ /[ \t]bookworm[ \t]/) { split(uris, u, /[ \t]+/); print u[1]; exit }
         }' "$file"
  done
}
mirror=$(mirror_of_sources | head -n 1)
if [ -z "$mirror" ]; then
  echo "$0: this machine's apt sources name no Debian 12 (bookworm) mirror to take Debian 13 from" >&2
  exit 1
fi

arch=$(dpkg --print-architecture)
apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" "$apt_dir/prefs"
: >"$apt_dir/status"
echo "deb [arch=$arch signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main" \
  >"$apt_dir/sources.list"
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::Etc::Preferences=$apt_dir/prefs/none" -o "Dir::Etc::PreferencesParts=$apt_dir/prefs"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir/cache" -o "Dir::Cache::archives=$apt_dir/archives"
  -o "APT::Architecture=$arch" -o "APT::Architectures=$arch" -o "Debug::NoLocking=1"
)
mkdir -p "$apt_dir/cache"
if ! apt-get -q "${apt_options[@]}" update >"$apt_dir/update.log" 2>&1 ||
  ! (cd "$apt_dir/archives" && apt-get -q "${apt_options[@]}" download libc6 >"$apt_dir/download.log" 2>&1); then
  echo "$0: could not fetch Debian 13's libc6 from $mirror (see $apt_dir/*.log):" >&2
  tail -n 5 "$apt_dir/update.log" "$apt_dir/download.log" 2>/dev/null >&2 || true
  exit 1
fi

rm -rf "$dir/root"
dpkg-deb -x "$apt_dir"/archives/libc6_*.deb "$dir/root"
loader=$(find "$dir/root" -name 'ld-linux*.so*' -type f | head -n 1)
libm=$(find "$dir/root" -name 'libm.so.6' | head -n 1)
if [ -z "$loader" ] || [ -z "$libm" ]; then
  echo "$0: Debian 13's libc6 holds no loader or libm" >&2
  exit 1
fi
# One stable place for both, whatever the package's own layout.
ln -sfn "$(dirname "$libm")" "$dir/lib"
ln -sfn "$loader" "$dir/loader"
echo "$dir/loader"
