#pragma once
// Screen scripts drive the installer without a terminal. One step per line:
//
//   expect TEXT            the screen shows TEXT somewhere on one row
//   expect-at COL ROW TEXT the screen shows TEXT starting at column COL of row ROW
//   key NAME [NAME...]     presses keys: F3, Enter, Esc, Tab, Alt-X, Ctrl-PgDn, a, č, Space
//   type TEXT              types the characters of TEXT, one key each
//   click COL ROW          presses the left mouse button on a cell
//   snapshot NAME          keeps the screen under NAME
//
// Texts are UTF-8 and compared with the screen shown as UTF-8; a text in double quotes
// keeps its leading and trailing blanks. Blank lines and lines starting with # are skipped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/input_event.h"

namespace korvant {

struct ScriptStep {
  enum class Kind : uint8_t { kExpect, kExpectAt, kInput, kSnapshot };
  Kind kind = Kind::kExpect;
  int line = 0;              // line number in the script, from 1
  std::string text;          // kExpect, kExpectAt: the text; kSnapshot: the name
  int x = 0;                 // kExpectAt: column and row
  int y = 0;
  InputEvent input;          // kInput
  std::string source;        // the step as written, for messages
};

struct ScreenScript {
  std::vector<ScriptStep> steps;
};

// Parses a script; false with a message naming the line when a step is malformed.
bool ParseScreenScript(std::string_view text, ScreenScript& script, std::string& error);

}  // namespace korvant
