#pragma once
// The prompts of a run that nobody watches (korvant --unattended): no screen at all. Every
// question gets the answer that korvant(1) lists, every message becomes a line on standard
// error, and a question with no safe answer ends the run with a named error instead of being
// asked again.

#include <optional>

#include "dos/dos_services.h"
#include "startup/messages.h"
#include "startup/user_prompts.h"
#include "unattended/named_errors.h"
#include "unattended/report_lines.h"

namespace korvant {

class UnattendedPrompts : public UserPrompts {
 public:
  // `messages` names each shown text's message; `dos` finds the sizes of the written files.
  UnattendedPrompts(const Messages& messages, DosServices& dos, ReportLines& lines)
      : messages_(messages), dos_(dos), lines_(lines) {}

  // Confirmations and "go on anyway" questions go on (OK, Yes); a box that offers only "try
  // again" and "give up" gives up with its named error; a box about too little space is
  // answered with OK and names its error, since the run ends after it by itself.
  Command MessageBox(const std::string& title, const std::string& text, uint16_t flags) override;
  void Beep(int, int) override {}
  void ShowWaitNotice(const std::string&) override {}
  void HideWaitNotice() override {}
  void ShowBanner(const std::string&) override {}
  void RemoveBanner() override {}
  // The directory the block header (or the catalogue) gives.
  TargetDirAnswer AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) override;
  // The information before a block is read and passed (F3).
  HelpExitKey ShowHelpText(const std::string& title) override;
  // The overview confirmed as the catalogue checks its entries.
  std::unique_ptr<OverviewDisplay> OpenOverview(const OverviewContent& content) override;
  // The name offered is kept.
  Command AskFileName(const std::string& title, std::string& name) override;
  void SuspendScreen() override {}
  void ResumeScreen() override {}
  // One line per block on standard error, and a live percentage on a terminal.
  std::unique_ptr<UnpackDisplay> OpenUnpackDisplay(const std::string& block_title, const std::string& target_dir,
                                                   uint8_t top_row) override;

  // The first named error the run ended with, if any.
  const std::optional<NamedError>& error() const { return error_; }
  // The exit status of the run: its named error's, else installed or not.
  int ExitStatus(bool installation_complete) const;

 private:
  const Messages& messages_;
  DosServices& dos_;
  ReportLines& lines_;
  std::optional<NamedError> error_;
};

}  // namespace korvant
