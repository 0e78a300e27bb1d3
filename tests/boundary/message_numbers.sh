#!/bin/sh
# Messages are named (MessageId), never numbered, outside the two places where the numbers
# stand: the names themselves (src/startup/message_id.h) and the defaults table
# (src/startup/message_defaults.*). Prints every line of src/ that hands a message function a
# number, turns a number into a MessageId, or keeps a message number in a constant, and
# fails if there is one.
cd "${1:?source directory}" || exit 2

# One extended regular expression a line, each a way a message number creeps back in.
patterns() {
  cat <<'PATTERNS'
[Mm]essages_?\.Text\( *[0-9]
\b(SwitchedOff|LookupMessage|DefaultMessage)\( *[0-9]
\bFormatMessage\(.*, *[0-9]+ *[,)]
\b(Notice|ReportUnusable|CheckDiskSpace)\(([^()]*, *)?[0-9]+ *[,)]
static_cast<MessageId>|\bMessageId *[({]
\bk[A-Za-z0-9]*Message[A-Za-z0-9]* *= *[0-9]
(uint8_t|uint16_t|int) +[a-z_]*message[a-z_]* *(=|;|,|\))
PATTERNS
}

# Line by line: a call split over lines is left to the compiler, which takes no number where
# a MessageId is asked for; this catches the ways around that.
violations() {
  patterns | while IFS= read -r pattern; do
    grep -rnE --include='*.cc' --include='*.h' "$pattern" src
  done | grep -vE '^src/startup/(message_id\.h|message_defaults\.(h|cc)):'
}

found=$(violations | sort -t: -k1,1 -k2,2n -u)
if [ -n "$found" ]; then
  echo "$found"
  echo "message numbers outside src/startup/message_id.h and the defaults table: name them (MessageId)"
  exit 1
fi
