# The demo's large data file, made when the demo is packed rather than kept in the
# repository: "awk -v size=BYTES -f product_data.awk". The same bytes on every run.
BEGIN {
  n = split("ka ro vel mi nu sta pre do li zem ob ra te ko ne ma vy pa lo se tri hu", syllable, " ")
  x = 1; written = 0; line = 0
  while (written < size) {
    text = sprintf("%06d", line++)
    words = 6 + line % 7
    for (w = 0; w < words; w++) {
      word = ""
      parts = 1 + (x % 3)
      for (p = 0; p < parts; p++) { x = (x * 75 + 74) % 65537; word = word syllable[1 + x % n] }
      text = text " " word
    }
    print text
    written += length(text) + 1
  }
}
