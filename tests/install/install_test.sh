#!/usr/bin/env bash
# The installed program, as a user gets it: `cmake --install` into a DESTDIR, the installation
# then moved elsewhere (a relocated prefix), and run from another working folder; its desktop
# entry, AppStream data and manual checked with the tools the desktop and Debian use.
# Usage: install_test.sh BUILD_DIR STAGE_DIR VERSION APP_ID CHECK
# CHECK: install | run | capture | desktop | metainfo | manual | clean.
# Exit 77 (the test is skipped) when a tool a check needs is missing, saying which and why.
set -euo pipefail
build=$1 stage=$2 version=$3 id=$4 check=$5
prefix=$stage/moved  # where the installation ends up
program=$prefix/bin/quillon

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed ($2)"; exit 77; }; }

case $check in
install)
  rm -rf "$stage"
  mkdir -p "$stage"
  # cmake --install rewrites the build's install_manifest.txt, which a user's uninstall may need.
  manifest=$build/install_manifest.txt
  [ ! -e "$manifest" ] || cp -p "$manifest" "$stage/user_manifest.txt"
  DESTDIR=$stage/root cmake --install "$build" --prefix /opt/quillon >/dev/null
  if [ -e "$stage/user_manifest.txt" ]; then mv "$stage/user_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
  mv "$stage/root/opt/quillon" "$prefix"
  mkdir -p "$stage/elsewhere"
  ;;
run)
  cd "$stage/elsewhere"
  [ "$("$program" --version)" = "quillon $version" ] || fail "--version says '$("$program" --version)'"
  "$program" --help | grep -qF "$prefix/share/quillon/sfx/wb-quillon.mp3" || fail "--help does not name the installed soundtrack"
  rm -f shot.png
  SDL_AUDIODRIVER=dummy "$program" --shot 3 shot.png --size 160x120
  [ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "--shot wrote no PNG"
  ;;
capture)
  need ffprobe "it tells the capture's streams: apt-get install ffmpeg"
  cd "$stage/elsewhere"
  [ ! -e sfx ] || fail "the working folder must have no soundtrack of its own"
  rm -f clip.mp4
  SDL_AUDIODRIVER=dummy "$program" --capture clip.mp4 --until 2 --size 160x120 --fps 15 2>/dev/null
  streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 clip.mp4 | sort | tr '\n' ' ')
  [ "$streams" = "audio video " ] || fail "the capture has the streams '$streams', not audio and video"
  ;;
desktop)
  need desktop-file-validate "apt-get install desktop-file-utils"
  entry=$prefix/share/applications/$id.desktop
  desktop-file-validate "$entry"
  grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
  grep -qx "Exec=quillon" "$entry" || fail "the desktop entry does not start quillon"
  for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    # The PNG's width and height: bytes 16..23, big-endian.
    [ "$(od --endian=big -An -tu4 -j16 -N8 "$icon" 2>/dev/null | tr -s ' ')" = " $size $size" ] ||
      fail "$icon is not a $size x $size PNG"
  done
  grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
  # The window's icon, linked into the program, is the installed picture.
  cmp -s "$build/icon-resources/101.png" "$prefix/share/icons/hicolor/128x128/apps/$id.png" ||
    fail "the program's icon resource 101 is not the installed 128-pixel icon"
  ;;
metainfo)
  need appstreamcli "apt-get install appstream"
  metainfo=$prefix/share/metainfo/$id.metainfo.xml
  appstreamcli validate --no-net "$metainfo"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
  ;;
manual)
  need man "apt-get install man-db"
  manual=$prefix/share/man/man6/quillon.6.gz
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual renders with warnings: $warnings"
  text=$(MANWIDTH=200 man -l "$manual" 2>/dev/null | col -b)
  grep -q "quillon $version" <<<"$text" || fail "the manual does not give version $version"
  # Every option and key --help lists is in the manual.
  help=$("$program" --help)
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "the manual does not describe $option"
  done
  for key in Escape Alt+Enter F11 Space Right Left Shift "Page Down" "Page Up" Home F1 F12; do
    grep -qF "$key" <<<"$help" || fail "--help no longer lists $key: update this list and the manual"
    grep -qF "$key" <<<"$text" || fail "the manual does not describe the key $key"
  done
  for section in FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$section" <<<"$text" || fail "the manual has no $section"
  done
  ;;
clean)
  rm -rf "$stage"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
