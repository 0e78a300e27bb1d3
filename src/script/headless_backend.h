#pragma once
// A screen without a terminal: the buffer is all there is, and input comes from a screen
// script (or from nowhere: waiting for input then fails the run). A scripted key or click
// is handed over only after the program has once looked for input in vain since the last
// one, so that the program's idle work runs between keys as it does for a person.

#include <memory>
#include <optional>

#include "screen/screen_backend.h"
#include "script/script_runner.h"

namespace korvant {

class HeadlessBackend : public ScreenBackend {
 public:
  explicit HeadlessBackend(ScreenScript script = {});

  ScriptRunner& runner() { return runner_; }

  void Show(const ScreenBuffer&) override {}
  std::optional<InputEvent> ReadInput(const ScreenBuffer& buffer) override;
  void WaitForInput(const ScreenBuffer& buffer) override;
  void Suspend() override { ++suspend_count_; }
  void Resume() override { ++resume_count_; }
  void Beep() override { ++beep_count_; }

  int suspend_count() const { return suspend_count_; }
  int resume_count() const { return resume_count_; }
  int beep_count() const { return beep_count_; }

 private:
  ScriptRunner runner_;
  std::optional<InputEvent> waiting_;
  bool looked_in_vain_ = false;
  int suspend_count_ = 0;
  int resume_count_ = 0;
  int beep_count_ = 0;
};

}  // namespace korvant
