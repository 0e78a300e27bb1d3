# Turns a tmux pane captured with its colours (`tmux capture-pane -p -e`) into what the screen
# shows, independent of how the program spelled it: the text, row by row, then the colours as
# screen attributes (background high, foreground low, in the classic colour order), each row as
# runs such as "17*80". A bright foreground may come as a bright colour or as bold; both count
# as the same colour. Cells the pane leaves out at the end of a row are default (07).
#
#   tmux capture-pane -p -e -t PANE | awk -f scripts/windows_demo_walk/pane_cells.awk
#
# Run it in the C locale: it counts cells by UTF-8 lead bytes.

BEGIN {
  width = 80
  # Terminal colour order (black, red, green, yellow, blue, magenta, cyan, white) to the
  # classic one (black, blue, green, cyan, red, magenta, brown, grey).
  split("0 4 2 6 1 5 3 7", classic, " ")
  for (i = 0; i < 8; i++) to_classic[i] = classic[i + 1]
  for (i = 128; i < 192; i++) continuation[sprintf("%c", i)] = 1
  hex = "0123456789ABCDEF"
  Reset()
  rows = 0
}

function Reset() { fg = 7; bg = 0; bold = 0; reverse = 0 }

function Colour(n) { return n < 8 ? to_classic[n] : to_classic[n - 8] + 8 }

function Apply(params,    p, n, i, code) {
  n = split(params, p, ";")
  if (n == 0) { Reset(); return }
  for (i = 1; i <= n; i++) {
    code = p[i] + 0
    if (p[i] == "" || code == 0) Reset()
    else if (code == 1) bold = 1
    else if (code == 22) bold = 0
    else if (code == 7) reverse = 1
    else if (code == 27) reverse = 0
    else if (code >= 30 && code <= 37) fg = Colour(code - 30)
    else if (code == 39) fg = 7
    else if (code >= 40 && code <= 47) bg = Colour(code - 40)
    else if (code == 49) bg = 0
    else if (code >= 90 && code <= 97) fg = Colour(code - 90 + 8)
    else if (code >= 100 && code <= 107) bg = Colour(code - 100 + 8)
    else if ((code == 38 || code == 48) && p[i + 1] == 5) {
      if (code == 38) fg = Colour(p[i + 2] % 16); else bg = Colour(p[i + 2] % 16)
      i += 2
    } else if ((code == 38 || code == 48) && p[i + 1] == 2) {
      i += 4  # direct colours are not ours; left as they were
    }
  }
}

function Attribute(    f, b) {
  f = fg; b = bg
  if (bold && f < 8) f += 8
  if (reverse) { t = f; f = b; b = t }
  return substr(hex, b + 1, 1) substr(hex, f + 1, 1)
}

{
  line = $0
  text = ""
  cells = 0
  delete attr
  while (length(line) > 0) {
    if (substr(line, 1, 2) == "\033[") {
      match(line, /^\033\[[0-9;]*[A-Za-z]/)
      if (RSTART == 0) { line = substr(line, 2); continue }
      sequence = substr(line, 3, RLENGTH - 3)
      if (substr(line, RLENGTH, 1) == "m") Apply(sequence)
      line = substr(line, RLENGTH + 1)
      continue
    }
    c = substr(line, 1, 1)
    line = substr(line, 2)
    text = text c
    if (!(c in continuation)) attr[cells++] = Attribute()
  }
  sub(/ +$/, "", text)  # trimmed or not, blanks at the end show the same
  screen_text[rows] = text
  runs = ""
  previous = ""
  count = 0
  for (i = 0; i < width; i++) {
    a = i < cells ? attr[i] : "07"
    if (a == previous) { count++; continue }
    if (count > 0) runs = runs (runs == "" ? "" : " ") previous "*" count
    previous = a
    count = 1
  }
  runs = runs (runs == "" ? "" : " ") previous "*" count
  screen_attr[rows] = runs
  rows++
}

END {
  for (r = 0; r < rows; r++) print screen_text[r]
  print "-- colours --"
  for (r = 0; r < rows; r++) print screen_attr[r]
}
