#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian,
# desktop-file-validate and appstreamcli, installs it with apt, runs the
# installed programs (each one's --version, kez-check on an example), and
# removes it again.
#
# Usage: packaging/test-deb.sh [BUILD_DIR]   (default: build; configured and
# built when it is not). Installing needs root or sudo; the checking tools
# (lintian, desktop-file-utils, appstream) are installed when missing. A
# kez-editor package installed before is replaced and then removed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }

step() { echo "== $*"; }
fail() { echo "test-deb.sh: $*" >&2; exit 1; }

# The checking tools, installed when missing (a fresh machine has none).
tools=(lintian:lintian desktop-file-validate:desktop-file-utils appstreamcli:appstream file:file)
missing=()
for t in "${tools[@]}"; do
  command -v "${t%%:*}" > /dev/null || missing+=("${t#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  step "install ${missing[*]}"
  apt_get update > /dev/null
  apt_get install --no-install-recommends "${missing[@]}" > /dev/null
fi
for tool in cpack lintian desktop-file-validate appstreamcli dpkg-deb apt-get; do
  command -v "$tool" > /dev/null || fail "$tool is missing"
done

step "build"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build"

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then apt_get purge kez-editor > /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step "package"
(cd "$build" && cpack -G DEB -B "$work/out" > "$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/kez-editor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no kez-editor_*.deb"
deb=${debs[0]}
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends

step "lintian"
rc=0
lintian --fail-on error --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1 || rc=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$rc" -eq 0 ] || fail "lintian reports errors"

step "contents"
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/kez-editor.desktop"
appstreamcli validate --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
# The caches are the system's (its triggers build them), never the package's.
caches=$(cd "$tree" && find . -path ./usr/share/mime/packages -prune -o -path './usr/share/mime/*' -print \
  -o -name icon-theme.cache -print -o -name mimeinfo.cache -print)
[ -z "$caches" ] || fail "the package ships generated caches: $caches"
for program in "$tree"/usr/bin/*; do
  name=$(basename "$program")
  [ -f "$tree/usr/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
done

step "install"
apt_get install "$(realpath "$deb")"
installed=1
dpkg -s kez-editor > /dev/null
out=$(/usr/bin/kez-check --help) || fail "kez-check --help failed"
grep -q '^Usage: kez-check' <<< "$out" || fail "kez-check --help printed: $out"
status=0
/usr/bin/kez-check --format=gnu examples/faults.kez > "$work/installed.out" || status=$?
[ "$status" -eq 1 ] || fail "kez-check examples/faults.kez: exit status $status, not 1"
"$build/cli/kez-check" --format=gnu examples/faults.kez > "$work/built.out" || true
cmp "$work/installed.out" "$work/built.out" || fail "the installed kez-check reports otherwise than the built one"
cat "$work/installed.out"
for program in "$tree"/usr/bin/*; do
  name=$(basename "$program")
  QT_QPA_PLATFORM=offscreen "/usr/bin/$name" --version 2> /dev/null || fail "the installed $name does not start"
done
if command -v update-mime-database > /dev/null; then
  grep -q 'text/x-kez:\*\.kez' /usr/share/mime/globs2 || fail "the system did not take up the .kez file type"
fi

step "remove"
apt_get purge kez-editor
installed=0
! dpkg -s kez-editor > /dev/null 2>&1 || fail "kez-editor is still installed"
[ ! -e /usr/bin/kez-check ] && [ ! -e /usr/bin/kez-editor ] || fail "programs left behind"
if [ -f /usr/share/mime/globs2 ] && grep -q 'text/x-kez' /usr/share/mime/globs2; then
  fail "the .kez file type is still in the system's MIME cache"
fi
echo "test-deb.sh: all passed"
