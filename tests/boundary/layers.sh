#!/bin/sh
# Every folder of src/ includes only the folders below it. The table is the one statement of
# the layers: a folder, then the folders whose headers it may include besides its own. Any
# other include of one of our folders is printed and fails the test, and so does a folder of
# src/ that has no row. A row may name a single header of a folder instead of the whole folder.
cd "${1:?source directory}" || exit 2

table() {
  cat <<'TABLE'
text
codec
integrity
dos      text
screen   text
views    text screen
script   text screen
package  text dos codec integrity
startup  text dos codec integrity package views/commands.h
system   text dos codec integrity package startup views/commands.h
engine   text dos codec integrity package startup system views/commands.h
unattended text dos codec integrity package startup views/commands.h
install_log text dos codec package startup integrity views/commands.h
ui       text dos codec integrity package startup system engine screen views script
app      text dos codec integrity package startup system engine screen views script ui unattended install_log
TABLE
}

# Prints every row-less folder and every include that the table does not allow.
violations() {
  for dir in src/*/; do
    folder=$(basename "$dir")
    table | grep -q "^$folder\( \|\$\)" || echo "src/$folder has no row in the table of layers"
  done
  table | while read -r folder allowed; do
    [ -d "src/$folder" ] || echo "the table names src/$folder, which does not exist"
    grep -rnoE '#include "[a-z_]+/[A-Za-z0-9_./]+"' "src/$folder" 2>/dev/null | while IFS= read -r hit; do
      header=${hit#*#include \"}
      header=${header%\"}
      target=${header%%/*}
      [ -d "src/$target" ] || continue  # not one of ours
      [ "$target" = "$folder" ] && continue
      ok=0
      for entry in $allowed; do
        if [ "$entry" = "$target" ] || [ "$entry" = "$header" ]; then ok=1; fi
      done
      [ "$ok" = 1 ] || echo "$hit: $folder may not include $target"
    done
  done
  # The program itself sits on top and enters through the program entry only.
  grep -nE '#include "[a-z_]+/' src/main.cc | grep -v '#include "app/' | sed 's#^#src/main.cc:#'
}

found=$(violations)
[ -z "$found" ] && exit 0
echo "$found"
exit 1
