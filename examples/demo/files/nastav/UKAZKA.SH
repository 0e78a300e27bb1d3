#!/bin/sh
# Korvant Demo runs this once its installation is complete: it shows what was installed
# and, on a terminal, waits for Enter before the installer takes the screen back.
echo
echo "Korvant Demo je nainstalováno v adresáři $(pwd)."
echo
ls -l
if [ -f ADRESARE.LST ]; then
  echo
  echo "Adresáře jednotlivých částí instalace (ADRESARE.LST):"
  tr -d '\r' < ADRESARE.LST
fi
if [ -t 0 ] && [ -t 1 ]; then
  echo
  printf "Klávesou Enter se vrátíte do instalace... "
  read -r answer
fi
