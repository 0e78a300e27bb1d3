#pragma once
// The package readers' prompts as the user sees them: message texts in message boxes, with
// the speaker's tones.

#include "package/package_prompts.h"
#include "startup/messages.h"
#include "startup/user_prompts.h"

namespace korvant {

class MessagePackagePrompts : public PackagePrompts {
 public:
  // Shows `messages` through whatever `prompts` points to when asked (the application
  // replaces the prompts once the screen exists).
  MessagePackagePrompts(const Messages& messages, UserPrompts* const& prompts)
      : messages_(messages), prompts_(prompts) {}

  void AskForDiskette(uint8_t volume_no) override;
  bool RetryDiskette(uint8_t volume_no) override;
  void ShowWaitNotice() override;
  void HideWaitNotice() override;
  void ReportDamagedStream() override;
  void ReportWrongBlockMark() override;
  void ReportIntegrityProblem(IntegrityProblem problem, const std::string& path) override;

 private:
  const Messages& messages_;
  UserPrompts* const& prompts_;
};

}  // namespace korvant
