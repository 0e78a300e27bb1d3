#!/bin/sh
# Korvant Demo runs this once its installation is complete: it shows what was installed
# and, on a terminal, waits for Enter before the installer takes the screen back.
echo
echo "Korvant Demo is installed in the directory $(pwd)."
echo
ls -l
if [ -f ADRESARE.LST ]; then
  echo
  echo "The directories of the parts of the installation (ADRESARE.LST):"
  tr -d '\r' < ADRESARE.LST
fi
if [ -t 0 ] && [ -t 1 ]; then
  echo
  printf "Press Enter to return to the installation... "
  read -r answer
fi
