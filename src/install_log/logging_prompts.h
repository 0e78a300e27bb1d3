#pragma once
// The prompts of a run that keeps an install log: whatever prompts are in force (the screen's
// or the unattended ones) ask and show; every message box is also recorded in the log with
// the answer it got.

#include "install_log/install_log.h"
#include "startup/messages.h"
#include "startup/user_prompts.h"

namespace korvant {

class LoggingPrompts : public UserPrompts {
 public:
  LoggingPrompts(UserPrompts& shown, const Messages& messages, InstallLog& log)
      : shown_(shown), messages_(messages), log_(log) {}

  Command MessageBox(const std::string& title, const std::string& text, uint16_t flags) override;

  void Beep(int frequency_hz, int duration_ms) override { shown_.Beep(frequency_hz, duration_ms); }
  void ShowWaitNotice(const std::string& text) override { shown_.ShowWaitNotice(text); }
  void HideWaitNotice() override { shown_.HideWaitNotice(); }
  void ShowBanner(const std::string& banner_text) override { shown_.ShowBanner(banner_text); }
  void RemoveBanner() override { shown_.RemoveBanner(); }
  TargetDirAnswer AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) override {
    return shown_.AskTargetDir(question, target_dir);
  }
  HelpExitKey ShowHelpText(const std::string& title) override { return shown_.ShowHelpText(title); }
  std::unique_ptr<OverviewDisplay> OpenOverview(const OverviewContent& content) override {
    return shown_.OpenOverview(content);
  }
  Command AskFileName(const std::string& title, std::string& name) override {
    return shown_.AskFileName(title, name);
  }
  void SuspendScreen() override { shown_.SuspendScreen(); }
  void ResumeScreen() override { shown_.ResumeScreen(); }
  std::unique_ptr<UnpackDisplay> OpenUnpackDisplay(const std::string& block_title, const std::string& target_dir,
                                                   uint8_t top_row) override {
    return shown_.OpenUnpackDisplay(block_title, target_dir, top_row);
  }
  void ShowOverallPanel(const std::string& label, const std::string& bar) override {
    shown_.ShowOverallPanel(label, bar);
  }
  void ShowOverallBar(const std::string& bar) override { shown_.ShowOverallBar(bar); }

 private:
  UserPrompts& shown_;
  const Messages& messages_;
  InstallLog& log_;
};

// The name of a message box's answer in the log ("ok", "cancel", "yes", "no", "retry").
std::string AnswerName(Command command);

}  // namespace korvant
