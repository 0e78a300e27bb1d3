#!/bin/sh
# The readers, the engine and the system changes reach the user only through their prompts:
# they include nothing of the user interface, the screen or the screen scripts, and of the
# windowing framework only its command codes. Prints every include that breaks this.
cd "${1:?source directory}" || exit 2
if grep -rnE '#include "(ui|app|screen|script|views)/' \
     src/startup src/package src/engine src/system src/unattended src/install_log 2>/dev/null |
   grep -v '#include "views/commands\.h"'; then
  exit 1
fi
exit 0
