#pragma once
// A screen without a terminal: the buffer is all there is, and input comes from a screen
// script (or from nowhere: waiting for input then fails the run).

#include <memory>
#include <optional>

#include "platform/screen/screen_backend.h"
#include "platform/script/script_runner.h"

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

  int suspend_count() const { return suspend_count_; }
  int resume_count() const { return resume_count_; }

 private:
  ScriptRunner runner_;
  std::optional<InputEvent> waiting_;
  int suspend_count_ = 0;
  int resume_count_ = 0;
};

}  // namespace korvant
