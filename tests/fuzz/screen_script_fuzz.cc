// The screen-script parser: any text is a script or a message naming its line; a parsed
// script places its cells on the screen and names its snapshots as plain file names.

#include <string>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "screen/screen_buffer.h"
#include "script/screen_script.h"

namespace korvant::fuzz {

int FuzzScreenScript(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ScreenScript script;
  std::string error;
  if (!ParseScreenScript(text, script, error)) {
    FuzzCheck(error.starts_with("screen script line "), "a refused script names the line");
    return 0;
  }
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int previous = 0;
  for (const ScriptStep& step : script.steps) {
    FuzzCheck(step.line >= previous && step.line <= lines, "steps keep the order of their lines");
    previous = step.line;
    bool on_cell = step.kind == ScriptStep::Kind::kExpectAt ||
                   (step.kind == ScriptStep::Kind::kInput && step.input.kind == InputEvent::Kind::kMouseDown);
    if (on_cell) {
      FuzzCheck(step.x >= 0 && step.x < kScreenWidth && step.y >= 0 && step.y < kScreenHeight,
                "a step's cell lies on the screen");
    }
    if (step.kind == ScriptStep::Kind::kSnapshot) {
      FuzzCheck(!step.text.empty() && step.text.find('/') == std::string::npos && step.text.front() != '.',
                "a snapshot name is a plain file name");
    }
  }
  return 0;
}

}  // namespace korvant::fuzz
