#!/usr/bin/env bash
# The demo installed in an 80 x 25 terminal (tmux) twice, by the Linux build and by
# korvant.exe under wine (copied as SETUP.EXE beside the package, as a supplier ships it), with
# the same keys, each into a folder mapped as drive C:. Fails on any difference: every screen
# on the way (text, colours and the cursor), the exit code, and the installed tree (contents,
# time stamps, read-only, hidden and system). A second walk ends the installation with Esc at
# the diskette prompt. Last, the same package installed unattended under wine, without a
# console, with its log, must give the same tree.
#
#   scripts/windows_demo_walk.sh
#
# Needs korvant.exe in build/win (scripts/windows.sh) and korvant and korvant-pack in the
# Linux build build/asan (scripts/test.sh), or in the build directory KORVANT_LINUX_BUILD
# names. The screens and trees it compared stay in build/win/demo-walk.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=$root/${KORVANT_LINUX_BUILD:-build/asan}
windows_build=$root/build/win
for program in "$linux_build/korvant" "$linux_build/korvant-pack" "$windows_build/korvant.exe"; do
  if [ ! -f "$program" ]; then
    echo "windows_demo_walk: $program is missing (scripts/test.sh and scripts/windows.sh build it)" >&2
    exit 2
  fi
done
export WINEPREFIX=$windows_build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi
# The sanitizers of a Linux test build would report the leaks of an ended run on the screen.
export ASAN_OPTIONS=detect_leaks=0
# Wine's console writes the terminal in the locale's charset; the Linux build writes UTF-8 in
# any case.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Wine is slow to start on a loaded machine.
patience=90

work=$windows_build/demo-walk
rm -rf "$work"
mkdir -p "$work"
started=$(date +%s)

# The demo as shipped, with three changes: it spans two volumes, so that the unpacking stops at
# the diskette prompt with the progress on the screen; its settings file is read-only, hidden
# and system; and it runs no program at the end (the demo's is a shell script, which Windows
# cannot start: the installer ends there with DOS error 11, checked apart below).
cp -R examples/demo "$work/sources"
cp -R examples/demo "$work/shipped-sources"
# Wine shows every file with the archive bit; the sources carry it for the Linux build too
# (in user.DOSATTRIB, where Samba and wine keep it as text; quoted, as setfattr would take a
# bare 0x20 for the hex code of one byte), so that both report the same attributes.
find "$work/sources" "$work/shipped-sources" -type f -exec setfattr -n user.DOSATTRIB -v '"0x20"' {} +
sed -i -e '/^external_command = /d' -e 's/^\[package\]$/[package]\nvolume_size = 3000/' \
  -e '/^files = "files\/nastav"$/{n;s/$/\n\n[[block.file]]\npath = "KORVDEMO.INI"\nattributes = 0x27/}' \
  "$work/sources/demo.toml"
"$linux_build/korvant-pack" build --quiet --output "$work/package" "$work/sources/demo.toml"
"$linux_build/korvant-pack" build --quiet --output "$work/shipped-package" "$work/shipped-sources/demo.toml"
# The demo once more for Windows alone, on one volume (the program is large), whose closing
# program is a Windows program.
cp -R "$work/sources" "$work/program-sources"
rm "$work/program-sources/files/nastav/UKAZKA.SH"
x86_64-w64-mingw32-gcc-posix -static -o "$work/program-sources/files/nastav/KONEC.EXE" \
  scripts/windows_demo_walk/closing_program.c
setfattr -n user.DOSATTRIB -v '"0x20"' "$work/program-sources/files/nastav/KONEC.EXE"
sed -i -e '/^volume_size = /d' -e 's/^upgrade_text = /external_command = "KONEC.EXE"\n&/' "$work/program-sources/demo.toml"
"$linux_build/korvant-pack" build --quiet --output "$work/program-package" "$work/program-sources/demo.toml"
if [ ! -f "$work/package/SETUP2.PAK" ]; then
  echo "windows_demo_walk: the demo no longer spans two volumes; raise or lower volume_size" >&2
  exit 1
fi

# Each host gets the package (with the packer's time stamps) and the installer beside it.
# HOST WALK: dist/ is the first diskette, c/ is drive C:.
prepare() {
  local dir=$work/$1/$2
  mkdir -p "$dir/dist" "$dir/c"
  cp -p "$work/${3:-package}"/* "$dir/dist/"
  if [ "$1" = linux ]; then
    ln -s "$linux_build/korvant" "$dir/dist/SETUP"
  else
    cp "$windows_build/korvant.exe" "$dir/dist/SETUP.EXE"
  fi
}

# The command that starts the installer of HOST for WALK, in its drive C:.
installer_command() {
  local dir=$work/$1/$2
  if [ "$1" = linux ]; then
    printf '%q --drive %q' "$dir/dist/SETUP" "C=$dir/c"
  else
    printf 'wine %q --drive %q' "$dir/dist/SETUP.EXE" "C=$(winepath -w "$dir/c")"
  fi
}

tmux_of() { tmux -f /dev/null -L "korvant-walk-$$-$1" "${@:2}"; }

# The pane as text and colours, and the cursor when it shows.
capture() {
  tmux_of "$1" capture-pane -p -N -e -t walk | LC_ALL=C awk -f scripts/windows_demo_walk/pane_cells.awk
  tmux_of "$1" display-message -p -t walk '#{?cursor_flag,cursor #{cursor_x} #{cursor_y},cursor hidden}'
}

# Waits until the pane shows TEXT.
wait_for() {
  local deadline=$(($(date +%s) + patience))
  until tmux_of "$1" capture-pane -p -t walk | grep -qF -- "$2"; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "windows_demo_walk: $1 never showed \"$2\"; its screen:" >&2
      tmux_of "$1" capture-pane -p -t walk >&2
      return 1
    fi
    sleep 0.2
  done
}

# Writes the screen once it has stood still for a moment (wine's console draws a little late).
snapshot() {
  local file=$1/$2.txt previous='' now
  now=$(capture "$3")
  until [ "$now" = "$previous" ]; do
    previous=$now
    sleep 0.5
    now=$(capture "$3")
  done
  printf '%s\n' "$now" >"$file"
}

# walk HOST WALK STEP...: runs the installer of HOST in a new pane (with the package that
# $package names, the walk's by default) and follows the steps:
#   key:NAME (a tmux key), type:TEXT, wait:TEXT, snap:NAME, hide:FILE and unhide:FILE (a file
#   of the first diskette taken out and put back), end (waits for the exit and snaps it).
walk() {
  local host=$1 name=$2 dir=$work/$1/$2
  shift 2
  prepare "$host" "$name" "${package:-package}"
  mkdir -p "$dir/screens"
  tmux_of "$host" new-session -d -x 80 -y 25 -s walk -c "$dir/c" \
    "TERM=tmux-256color $(installer_command "$host" "$name"); echo EXIT=\$?; sleep 600"
  local step status=0
  for step in "$@"; do
    case "$step" in
      key:*) tmux_of "$host" send-keys -t walk "${step#key:}" ;;
      type:*) tmux_of "$host" send-keys -t walk -l "${step#type:}" ;;
      wait:*) wait_for "$host" "${step#wait:}" || { status=1; break; } ;;
      snap:*) snapshot "$dir/screens" "${step#snap:}" "$host" ;;
      hide:*) mv "$dir/dist/${step#hide:}" "$dir/${step#hide:}" ;;
      unhide:*) mv "$dir/${step#unhide:}" "$dir/dist/${step#unhide:}" ;;
      end) wait_for "$host" "EXIT=" || { status=1; break; }; snapshot "$dir/screens" end "$host" ;;
    esac
    # A key at a time, as a person types: a burst could be read before the screen follows.
    case "$step" in key:* | type:*) sleep 0.3 ;; esac
  done
  tmux_of "$host" kill-server 2>/dev/null || true
  # The server leaves its socket behind.
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/korvant-walk-$$-$host"
  return $status
}

# One line per file and folder below DIR: size, contents, modification time (or "now" for a
# file stamped while the walk ran: generated, not unpacked), read-only, and hidden and system
# as the extended attribute keeps them where Samba, wine and the Linux build keep them. The
# archive bit is left out: wine shows it on every file and keeps no record of it.
tree_listing() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r path; do
    if [ -d "$path" ]; then
      echo "$path/"
      continue
    fi
    local stamp attributes=0 dos
    stamp=$(stat -c %Y "$path")
    [ "$stamp" -ge "$started" ] && stamp=now
    # The owner's write permission, not whether this user may write (root may).
    [ "$(stat -c %A "$path" | cut -c3)" = w ] || attributes=1
    dos=$(getfattr --only-values -n user.DOSATTRIB "$path" 2>/dev/null || true)
    [ -n "$dos" ] && attributes=$((attributes | (dos & 0x06)))
    echo "$path $(stat -c %s "$path") $(sha256sum <"$path" | cut -c1-16) $stamp attributes $attributes"
  done)
}

failures=0
# compare WHAT A B: reports a difference and counts it.
compare() {
  if ! diff -u "$2" "$3" >"$work/difference" 2>&1; then
    echo "windows_demo_walk: $1 differ:" >&2
    cat "$work/difference" >&2
    failures=$((failures + 1))
  fi
}

install_steps=(
  wait:"F3 Instalace" snap:desktop
  key:F1 wait:"ukončení nápovědy" snap:help
  key:Escape key:F10 key:Enter wait:"O programu" snap:about key:Enter
  hide:SETUP2.PAK
  key:F3 wait:"pokračování v instalaci" snap:install-help
  key:F3 wait:"Přehled instalace" snap:overview
  key:Tab key:Tab key:BSpace key:BSpace key:BSpace key:BSpace key:BSpace key:BSpace key:BSpace key:BSpace
  type:"ŠKOLA" key:Tab wait:'C:\ŠKOLA\PRIKLADY' snap:overview-directory
  key:Enter wait:"Opravdu instalovat" snap:confirm
  key:a wait:"Vložte disketu číslo 2" snap:progress
  unhide:SETUP2.PAK key:Enter wait:"Děkujeme, že jste nainstalovali" snap:closing
  key:Enter end
)
abort_steps=(
  wait:"F3 Instalace" hide:SETUP2.PAK
  key:F3 wait:"pokračování v instalaci" key:F3 wait:"Přehled instalace"
  key:Enter wait:"Opravdu instalovat" key:a wait:"Vložte disketu číslo 2"
  key:Enter wait:"Vložte správnou disketu číslo 2" snap:wrong-diskette key:Escape
  wait:"Instalace nebyla provedena" snap:aborted key:Enter end
)
for host in linux windows; do
  walk "$host" install "${install_steps[@]}" || failures=$((failures + 1))
  walk "$host" abort "${abort_steps[@]}" || failures=$((failures + 1))
done
# The installer hands the console to the closing program and takes it back: the program's line
# shows on a console that the installer has given back, and the closing box follows on the
# installer's screen, drawn whole; at the end the console is given back again.
package=program-package walk windows program \
  wait:"F3 Instalace" key:F3 wait:"pokračování v instalaci" key:F3 wait:"Přehled instalace" \
  key:Enter wait:"Opravdu instalovat" key:a \
  wait:"The closing program has the console." snap:program \
  wait:"Děkujeme, že jste nainstalovali" snap:closing key:Enter end || failures=$((failures + 1))
program_screens=$work/windows/program/screens
if grep -q "Přehled\|Průběh\|Korvant Demo" "$program_screens/program.txt" ||
  ! grep -q "Průběh celé instalace" "$program_screens/closing.txt" ||
  grep -q "Korvant Demo\|Průběh" "$program_screens/end.txt" || ! grep -q "EXIT=0" "$program_screens/end.txt"; then
  echo "windows_demo_walk: the console was not handed over and taken back whole:" >&2
  cat "$program_screens/program.txt" "$program_screens/closing.txt" "$program_screens/end.txt" >&2
  failures=$((failures + 1))
fi

for name in install abort; do
  for screen in "$work/linux/$name/screens"/*.txt; do
    compare "the screens $name/$(basename "$screen" .txt)" "$screen" "$work/windows/$name/screens/$(basename "$screen")"
  done
  tree_listing "$work/linux/$name/c" >"$work/linux/$name/tree.txt"
  tree_listing "$work/windows/$name/c" >"$work/windows/$name/tree.txt"
  compare "the trees installed by $name" "$work/linux/$name/tree.txt" "$work/windows/$name/tree.txt"
done

# The colours are read, not lost on both sides alike: the desktop shows the demo's background
# in grey on blue, and the menu bar black on grey with red hot keys.
desktop=$work/linux/install/screens/desktop.txt
if ! grep -qx '17\*80' "$desktop" || ! grep -q '^70\*2 74\*1 70\*2 74\*1 ' "$desktop"; then
  echo "windows_demo_walk: the desktop's colours were not read from the terminal:" >&2
  cat "$desktop" >&2
  failures=$((failures + 1))
fi

# unattended HOST NAME PACKAGE: installs without a console (standard streams are files), with
# the install log; keeps the exit code, the output and the log beside the drive.
unattended() {
  local dir=$work/$1/$2 status=0
  prepare "$1" "$2" "$3"
  (cd "$dir/c" && eval "$(installer_command "$1" "$2") --unattended --log=../install.log" \
    </dev/null >"$dir/stdout" 2>"$dir/stderr") || status=$?
  echo "exit $status" >>"$dir/stdout"
  # Windows ends the lines of its text streams with CR LF.
  tr -d '\r' <"$dir/stderr" >"$dir/messages"
  tr -d '\r' <"$dir/stdout" >"$dir/output"
  # The log's host paths (the drive map among the arguments) and times are the host's own, and
  # so is the archive bit: Windows sets it on every file written.
  sed -E -e 's/"arguments":\[[^]]*\],?//' -e 's/"host":"([^"\\]|\\.)*",?//g' -e 's/"time":"[^"]*",?//g' -e 's/,}/}/g' \
    "$dir/install.log" 2>/dev/null | awk '
      match($0, /"attributes":[0-9]+/) {
        n = substr($0, RSTART + 13, RLENGTH - 13) + 0
        if (int(n / 32) % 2 == 1) n -= 32
        $0 = substr($0, 1, RSTART + 12) n substr($0, RSTART + RLENGTH)
      }
      { print }' >"$dir/records"
}
for host in linux windows; do
  unattended "$host" unattended package
  # The demo as shipped ends with its shell script: Linux runs it, Windows cannot (DOS error
  # 11, which ends the installer with that code, before the closing box).
  unattended "$host" shipped shipped-package
done
for what in output messages records; do
  compare "the unattended installations' $what" "$work/linux/unattended/$what" "$work/windows/unattended/$what"
done
tree_listing "$work/linux/unattended/c" >"$work/linux/unattended/tree.txt"
tree_listing "$work/windows/unattended/c" >"$work/windows/unattended/tree.txt"
compare "the trees installed unattended" "$work/linux/unattended/tree.txt" "$work/windows/unattended/tree.txt"
printf 'chyba cislo 11 pri volani externiho programu\nexit 11\n' >"$work/shipped-expected"
compare "the end of the shipped demo under wine and the expected error 11" "$work/shipped-expected" \
  "$work/windows/shipped/output"
tree_listing "$work/linux/shipped/c" >"$work/linux/shipped/tree.txt"
tree_listing "$work/windows/shipped/c" >"$work/windows/shipped/tree.txt"
compare "the trees of the shipped demo" "$work/linux/shipped/tree.txt" "$work/windows/shipped/tree.txt"

if [ $failures -gt 0 ]; then
  echo "windows_demo_walk: $failures differences between the Linux and the Windows installer" >&2
  exit 1
fi
echo "The demo walked the same under wine as on Linux ($(find "$work/linux/install/screens" -name "*.txt" | wc -l) screens, $(grep -c . "$work/linux/install/tree.txt") files and folders), installed the same unattended with its log, handed the console to a Windows program and took it back, and the shipped demo ends with DOS error 11 there"
