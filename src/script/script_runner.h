#pragma once
// Follows a screen script against the screen the program shows. Whenever the program looks
// for input, the steps that the screen allows are taken: expects that hold pass, snapshots
// are kept, and the next key or click is handed to the program. When the program waits
// for input and an expect does not hold, or no step is left, the run fails at once with
// the screen in the message. Nothing ever waits on a clock.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "screen/input_event.h"
#include "screen/screen_buffer.h"
#include "script/screen_script.h"

namespace korvant {

// A script that does not match what the program does. Thrown through the program's loops
// up to whoever started the run.
class ScriptFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptRunner {
 public:
  explicit ScriptRunner(ScreenScript script);

  // Snapshots are also written as UTF-8 text files named after them into this directory.
  void WriteSnapshotsTo(std::filesystem::path directory) { snapshot_directory_ = std::move(directory); }

  // The program looks for input without waiting: the next input step, if the steps before
  // it hold on this screen.
  std::optional<InputEvent> Poll(const ScreenBuffer& screen);

  // The program waits for input: the next input step; throws ScriptFailure when an expect
  // before it does not hold or the script has ended.
  InputEvent Wait(const ScreenBuffer& screen);

  // The program has ended: the remaining expects must hold on its last screen and no input
  // step may be left; throws ScriptFailure otherwise.
  void Finish(const ScreenBuffer& screen);

  bool finished() const { return next_ >= script_.steps.size(); }
  const std::map<std::string, ScreenBuffer>& snapshots() const { return snapshots_; }

 private:
  // Takes expects and snapshots while they hold; stops at an input step or a failing expect.
  void Advance(const ScreenBuffer& screen);
  bool Holds(const ScriptStep& step, const ScreenBuffer& screen) const;
  [[noreturn]] void Fail(const std::string& what, const ScreenBuffer& screen) const;

  ScreenScript script_;
  std::size_t next_ = 0;
  std::map<std::string, ScreenBuffer> snapshots_;
  std::optional<std::filesystem::path> snapshot_directory_;
};

}  // namespace korvant
