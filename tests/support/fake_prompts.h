#pragma once
// Prompts that record what the installer asked and answer from a script, so that the
// package readers and the engine can be tested without a screen.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/user_prompts.h"

namespace korvant::testing {

class FakePrompts : public UserPrompts {
 public:
  struct Box {
    std::string title, text;  // as formatted (code page 852)
    uint16_t flags;
  };

  // The answer to the next message box; without one a box is answered with OK (or, when it
  // has no OK button, with cancel).
  void Answer(uint16_t command, std::function<void()> before_answer = {}) {
    answers_.push_back({command, std::move(before_answer)});
  }

  Command MessageBox(const std::string& title, const std::string& text, uint16_t flags) override {
    boxes.push_back({title, text, flags});
    if (answers_.empty()) return (flags & mbOK) ? cmOK : cmCancel;
    auto [command, action] = std::move(answers_.front());
    answers_.pop_front();
    if (action) action();
    return static_cast<Command>(command);
  }
  void Beep(int frequency_hz, int duration_ms) override { beeps.push_back({frequency_hz, duration_ms}); }
  void ShowWaitNotice(const std::string& text) override { notices.push_back(text); ++notices_shown; }
  void HideWaitNotice() override { --notices_shown; }

  // The unpacking dialog is counted; its steps run unseen, as without a screen, unless
  // `unpack_dialog_ending` says that the dialog ended (was cancelled) before its first step.
  std::unique_ptr<UnpackDisplay> OpenUnpackDisplay(const std::string&, const std::string&, uint8_t top_row) override {
    unpack_dialog_rows.push_back(top_row);
    if (!unpack_dialog_ending) return nullptr;
    return std::make_unique<CancelledUnpackDisplay>();
  }
  void ShowOverallPanel(const std::string& label, const std::string& bar) override {
    overall_label = label;
    overall_bars.push_back(bar);
  }
  void ShowOverallBar(const std::string& bar) override { overall_bars.push_back(bar); }
  // The target directory dialog: records the question and the directory it showed, then
  // answers from AnswerTargetDir (OK with the directory unchanged when none is left).
  void AnswerTargetDir(TargetDirAnswer answer, std::string directory = {}) {
    dir_answers_.push_back({answer, std::move(directory)});
  }
  void ShowBanner(const std::string& banner_text) override {
    if (!banner_text.empty()) banner = banner_text;
  }
  void RemoveBanner() override { banner.clear(); }
  TargetDirAnswer AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) override {
    dir_questions.push_back({question, target_dir});
    if (dir_answers_.empty()) return TargetDirAnswer::kOK;
    auto [answer, directory] = std::move(dir_answers_.front());
    dir_answers_.pop_front();
    if (!directory.empty()) target_dir = directory;
    return answer;
  }

  std::vector<Box> boxes;
  std::vector<std::pair<int, int>> beeps;
  std::vector<std::string> notices;
  int notices_shown = 0;
  std::vector<uint8_t> unpack_dialog_rows;  // the top row of each unpacking dialog
  std::optional<uint16_t> unpack_dialog_ending;
  std::string overall_label;
  std::vector<std::string> overall_bars;    // the first text of the panel, then each redraw
  std::string banner;
  std::vector<std::pair<TargetDirQuestion, std::string>> dir_questions;

  // --- the installation overview ---
  // The help text is closed with `help_exit_key`.
  HelpExitKey ShowHelpText(const std::string& title) override {
    help_titles.push_back(title);
    return static_cast<HelpExitKey>(help_exit_key);
  }
  // Each run of the overview dialog ends with the next scripted command (cancel when none
  // is left); its action runs first, as the user's changes in the dialog.
  void OverviewEnds(uint16_t command, std::function<void()> user_changes = {}) {
    overview_endings_.push_back({command, std::move(user_changes)});
  }
  std::unique_ptr<OverviewDisplay> OpenOverview(const OverviewContent&) override {
    ++overviews;
    return std::make_unique<ScriptedOverview>(*this);
  }

  std::vector<std::string> help_titles;
  uint16_t help_exit_key = 0x3D00;  // F3
  bool overview_step = false;       // the step check box at the end
  int overviews = 0;                // dialogs built
  int overview_runs = 0;            // modal runs of them

  // The file name dialog and the screen hand-over.
  // The answer to the next file name dialog: the command and, for cmOK, the name typed.
  // Without one the dialog is answered with cancel.
  void AnswerFileName(uint16_t command, std::string name = {}) {
    file_name_answers_.push_back({command, std::move(name)});
  }
  Command AskFileName(const std::string& title, std::string& name) override {
    file_name_dialogs.push_back({title, name});
    if (file_name_answers_.empty()) return cmCancel;
    auto [command, typed] = std::move(file_name_answers_.front());
    file_name_answers_.pop_front();
    if (command == cmOK) name = typed;
    return static_cast<Command>(command);
  }
  void SuspendScreen() override { ++suspended; screen_handed_over = true; }
  void ResumeScreen() override { ++resumed; screen_handed_over = false; }
  struct FileNameDialog {
    std::string title, name;  // the name offered
  };
  std::vector<FileNameDialog> file_name_dialogs;
  int suspended = 0, resumed = 0;
  bool screen_handed_over = false;

 private:
  // The user cancels the unpacking dialog before anything is shown in it.
  class CancelledUnpackDisplay : public UnpackDisplay {
   public:
    bool Begin() override { return false; }
    void ShowHistory(const std::string&) override {}
    void ShowFileLine(const std::string&) override {}
    void ShowBlockBar(const std::string&) override {}
    bool AbortRequested() override { return false; }
  };

  // An overview without controls in its rows: each run ends as OverviewEnds scripted it.
  class ScriptedOverview : public OverviewDisplay {
   public:
    explicit ScriptedOverview(FakePrompts& prompts) : prompts_(prompts) {}
    Command Run(OverviewChanges&) override {
      auto command = cmCancel;
      if (!prompts_.overview_endings_.empty()) {
        auto [next, action] = std::move(prompts_.overview_endings_.front());
        prompts_.overview_endings_.pop_front();
        if (action) action();
        command = static_cast<Command>(next);
      }
      ++prompts_.overview_runs;
      return command;
    }
    bool StepChecked() const override { return prompts_.overview_step; }
    bool HasCheckBox(uint8_t) const override { return false; }
    bool CheckBoxChecked(uint8_t) const override { return false; }
    void SetCheckBox(uint8_t, bool) override {}
    bool HasDirLine(uint8_t) const override { return false; }
    std::string DirLineText(uint8_t) const override { return {}; }
    void SetDirLineText(uint8_t, std::string_view) override {}
    void ShowRow(uint8_t, bool) override {}
    void SetTotalText(const std::string&) override {}

   private:
    FakePrompts& prompts_;
  };

  std::deque<std::pair<uint16_t, std::function<void()>>> answers_;
  std::deque<std::pair<TargetDirAnswer, std::string>> dir_answers_;
  std::deque<std::pair<uint16_t, std::function<void()>>> overview_endings_;

  std::deque<std::pair<uint16_t, std::string>> file_name_answers_;
};

}  // namespace korvant::testing
