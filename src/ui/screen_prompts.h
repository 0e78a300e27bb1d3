#pragma once
// The installer's prompts on the screen: message boxes, the speaker as the terminal bell,
// and the notice shown on the desktop while a skipped block is walked over. While it lives
// it stands in the installer's prompts slot; the prompts it replaced come back after it.

#include <string>

#include "startup/user_prompts.h"
#include "views/static_text.h"
#include "ui/banner.h"
#include "ui/ui_context.h"

namespace korvant {

class ScreenPrompts : public UserPrompts {
 public:
  // Takes the place of whatever `slot` holds until destroyed.
  ScreenPrompts(UiContext& ui, UserPrompts*& slot);
  ~ScreenPrompts() override;
  ScreenPrompts(const ScreenPrompts&) = delete;
  ScreenPrompts& operator=(const ScreenPrompts&) = delete;

  Command MessageBox(const std::string& title, const std::string& text, uint16_t flags) override;
  // The tone and its length are not ours to choose on a terminal: one bell.
  void Beep(int frequency_hz, int duration_ms) override;
  // A frame of 60 x 3 cells at column 10, row 8 of the desktop and the text on one row of
  // 58 cells at column 11, row 9, shown at once (no event loop runs while blocks are
  // skipped).
  void ShowWaitNotice(const std::string& text) override;
  void HideWaitNotice() override;

  void ShowBanner(const std::string& banner_text) override;
  void RemoveBanner() override;
  // The directory dialog below the banner, with the explanation text below it.
  TargetDirAnswer AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) override;
  // The unpacking dialog, modal in the application from its Begin until it goes.
  std::unique_ptr<UnpackDisplay> OpenUnpackDisplay(const std::string& block_title, const std::string& target_dir,
                                                   uint8_t top_row) override;
  // The overall panel across rows 22 to 24, put into the application itself, where it stays.
  void ShowOverallPanel(const std::string& label, const std::string& bar) override;
  void ShowOverallBar(const std::string& bar) override;

  // The general help text in the help window.
  HelpExitKey ShowHelpText(const std::string& title) override;
  // The overview dialog, run modally in the application each time the engine runs it.
  std::unique_ptr<OverviewDisplay> OpenOverview(const OverviewContent& content) override;

  // The file name dialog and the hand-over of the terminal to another program.
  Command AskFileName(const std::string& title, std::string& name) override;
  void SuspendScreen() override;
  // Takes the terminal back and redraws the whole screen.
  void ResumeScreen() override;

 private:
  UiContext& ui_;
  UserPrompts*& slot_;
  UserPrompts* replaced_;
  StaticText* notice_frame_ = nullptr;
  StaticText* notice_text_ = nullptr;
  BannerPanel banner_{ui_};
  StaticText* overall_bar_ = nullptr;
};

}  // namespace korvant
