/*
 * Drives a program from a screen script by moving one cursor, next_, through the script's steps
 * each time the program shows a screen. Advance takes expects while they hold and snapshots as it
 * meets them. It halts at an input step, or at the first expect that fails, and leaves next_ on
 * that step so a later screen can try it again. Poll hands out the input step it reaches. Wait and
 * Finish turn a blocked step into a ScriptFailure that carries the framed screen.
 */
#include "script/script_runner.h"

#include <fstream>

#include "text/cp852.h"

namespace korvant {
namespace {

// Counts characters rather than bytes, one per DecodeUtf8 call, so a located expect reads one
// screen cell per character: "Průběh" is 8 bytes of UTF-8 but counts 6.
int GlyphCount(std::string_view utf8) {
  int count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    DecodeUtf8(utf8, pos);
    ++count;
  }
  return count;
}

}  // namespace

ScriptRunner::ScriptRunner(ScreenScript script) : script_(std::move(script)) {}

bool ScriptRunner::Holds(const ScriptStep& step, const ScreenBuffer& screen) const {
  if (step.kind == ScriptStep::Kind::kExpectAt) {
    // A located expect must match exactly at (x, y). A plain expect passes when its text appears
    // anywhere in any row.
    return screen.Text(step.x, step.y, GlyphCount(step.text)) == step.text;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    if (screen.RowText(y).find(step.text) != std::string::npos) return true;
  }
  return false;
}

void ScriptRunner::Advance(const ScreenBuffer& screen) {
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_];
    switch (step.kind) {
      case ScriptStep::Kind::kExpect:
      case ScriptStep::Kind::kExpectAt:
        // A failing expect returns without moving next_, so the next call tries the same step on a
        // newer screen.
        if (!Holds(step, screen)) return;
        break;
      case ScriptStep::Kind::kSnapshot:
        // A later snapshot with the same name replaces the earlier one, both in memory and in the
        // file.
        snapshots_[step.text] = screen;
        if (snapshot_directory_) {
          std::ofstream(*snapshot_directory_ / step.text, std::ios::binary) << screen.ToText();
        }
        break;
      case ScriptStep::Kind::kInput:
        // Advance never passes an input step; it is left for Poll to hand out.
        return;
    }
    ++next_;
  }
}

std::optional<InputEvent> ScriptRunner::Poll(const ScreenBuffer& screen) {
  Advance(screen);
  if (finished() || script_.steps[next_].kind != ScriptStep::Kind::kInput) return std::nullopt;
  // The step is consumed here, so each input is given to the program once.
  return script_.steps[next_++].input;
}

InputEvent ScriptRunner::Wait(const ScreenBuffer& screen) {
  if (std::optional<InputEvent> input = Poll(screen)) return *input;
  if (finished()) {
    Fail("the program waits for input, but the script has no steps left", screen);
  }
  // Poll gave nothing and steps remain, so Advance stopped at an expect that does not hold on this
  // screen.
  const ScriptStep& step = script_.steps[next_];
  Fail("line " + std::to_string(step.line) + ": " + step.source +
           " - not on the screen while the program waits for input",
       screen);
}

void ScriptRunner::Finish(const ScreenBuffer& screen) {
  Advance(screen);
  if (finished()) return;
  const ScriptStep& step = script_.steps[next_];
  // A leftover input step means the program ended early. Any other step here is an expect that
  // failed on the last screen.
  if (step.kind == ScriptStep::Kind::kInput) {
    Fail("line " + std::to_string(step.line) + ": " + step.source +
             " - the program ended before this step",
         screen);
  }
  Fail("line " + std::to_string(step.line) + ": " + step.source +
           " - not on the last screen of the program",
       screen);
}

void ScriptRunner::Fail(const std::string& what, const ScreenBuffer& screen) const {
  throw ScriptFailure("screen script: " + what + "\n" + screen.ToFramedText());
}

}  // namespace korvant
