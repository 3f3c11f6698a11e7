#!/usr/bin/env bash
# Checks what an installation into a prefix holds for the desktop: the program, its
# resources and sample datasets, the desktop entry and AppStream metadata (each passing
# its validator), the icons of the hicolor theme's sizes and the manual page.
#   check-installed-files.sh PREFIX
set -euo pipefail
prefix=${1:?prefix}
id=org.quoravex.Quoravex
failures=0
fail() {
  echo "check-installed-files: $*" >&2
  failures=$((failures + 1))
}
present() {
  [ -e "$prefix/$1" ] || fail "$1 is missing"
}

present bin/quoravex
[ -x "$prefix/bin/quoravex" ] || fail "bin/quoravex is not executable"
present share/quoravex/strings
present share/quoravex/morphidex.json
present share/quoravex/preferences-v6.json
present share/quoravex/datasets/phantom-body/manifest.xml
present share/man/man1/quoravex.1.gz
present "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="share/icons/hicolor/${size}x${size}/apps/$id.png"
  present "$icon"
  if [ -e "$prefix/$icon" ] && [ "$(identify -format '%wx%h' "$prefix/$icon")" != "${size}x${size}" ]; then
    fail "$icon is not ${size}x${size}"
  fi
done

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx "Exec=$prefix/bin/quoravex -- %u" "$entry" || fail "the entry does not start the installed program with the link"
grep -qx 'MimeType=x-scheme-handler/x-qrx;' "$entry" || fail "the entry does not open x-qrx links"
grep -qx 'Categories=Education;Science;MedicalSoftware;' "$entry" || fail "the entry's categories differ"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
zcat "$prefix/share/man/man1/quoravex.1.gz" | grep -q '^\.SH OPTIONS' || fail "the manual page has no options"
exit $((failures > 0))
