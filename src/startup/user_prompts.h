#pragma once
// The one narrow way by which the package readers, the engine and the system changes reach
// the user. The application implements it with real dialogs; tests record what was asked.

#include <cstdint>
#include <memory>
#include <string>

#include "startup/overview_display.h"
#include "startup/unpack_display.h"
#include "views/commands.h"  // every command code: cmOK ... cmNo, cmSkip, cmRetry

namespace korvant {

// Button flags of a message box and the commands its buttons give.
enum MessageBoxFlags : uint16_t {
  mbRetry = 0x01,   // "~Z~nova", command 111
  mbCancel = 0x02,  // "ESC-~K~onec", command 11
  mbOK = 0x04,      // "~O~K", command 10
  mbYes = 0x08,     // "~A~no", command 12
  mbNo = 0x10,      // "~N~e", command 13
  mbHelp = 0x20,    // "~P~omoc", only when a help text exists
};

// What the target directory dialog of a block shows.
struct TargetDirQuestion {
  std::string block_title;      // BlockTitle, in the frame
  uint8_t block_flags = 0;      // BlockFlags: 0x01 fixed, 0x02 drive only, 0x10 no skip button
  uint8_t block_flags2 = 0;     // BlockFlags2: 0x02 no directory line
  std::string banner_text;      // BannerText: its height places the dialog
  std::string dir_prompt_text;  // DirPromptText: shown below the dialog when not empty
};

// The answers of the target directory dialog.
enum class TargetDirAnswer : uint8_t {
  kOK,    // install the block into the directory
  kSkip,  // skip the block
  kStop,  // stop the installation
};

// How a help text was closed, as ShowHelpText reports it: by its key, or otherwise.
enum HelpExitKey : uint16_t {
  kHelpClosedOtherwise = 0,
  kHelpClosedByEsc = 0x011B,
  kHelpClosedByF3 = 0x3D00,
  kHelpClosedByAltF3 = 0x6A00,
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // A message box with already formatted title and text; returns the ending command.
  virtual Command MessageBox(const std::string& title, const std::string& text, uint16_t flags) = 0;
  // A tone of the speaker.
  virtual void Beep(int frequency_hz, int duration_ms) = 0;
  // The notice shown while the data of a skipped block is walked over; its text is
  // already formatted. Hidden again by HideWaitNotice.
  virtual void ShowWaitNotice(const std::string& text) = 0;
  virtual void HideWaitNotice() = 0;

  // --- The installation run: banner and target directory ---
  // Shows the banner text across the top rows in place of the previous banner; an empty
  // text leaves the screen as it is.
  virtual void ShowBanner(const std::string& banner_text) = 0;
  // Takes the banner away (after the run).
  virtual void RemoveBanner() = 0;
  // Asks for a block's target directory. On OK and skip `target_dir` holds the directory as
  // the user left it.
  virtual TargetDirAnswer AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) = 0;

  // --- the installation overview ---
  // Shows the general help text under `title` (the keys that close it) and returns the key
  // that closed it. Without a screen: Esc.
  virtual HelpExitKey ShowHelpText(const std::string& title);
  // Builds the overview dialog of `content`, kept as the user leaves it until the display is
  // destroyed; nullptr when there is no screen to show it on (the user then gives up at once).
  virtual std::unique_ptr<OverviewDisplay> OpenOverview(const OverviewContent& content);

  // The file name dialog of a block that writes a file which already exists: the window
  // titled `title` offers `name` for editing. Returns cmOK (and the edited text in `name`),
  // cmSkip or cmCancel.
  virtual Command AskFileName(const std::string& title, std::string& name) = 0;
  // Hands the terminal to another program and takes it back, the whole screen redrawn.
  virtual void SuspendScreen() = 0;
  virtual void ResumeScreen() = 0;

  // --- Unpacking a block's data ---
  // The progress display of a block's unpacking: the dialog titled `block_title` (BlockTitle)
  // with its top edge on screen row `top_row`, saying that the files go into `target_dir`.
  // It is on the screen from its Begin until it is destroyed. nullptr when there is no
  // screen: the steps then run unseen.
  virtual std::unique_ptr<UnpackDisplay> OpenUnpackDisplay(const std::string& /*block_title*/,
                                                           const std::string& /*target_dir*/,
                                                           uint8_t /*top_row*/) {
    return nullptr;
  }
  // The overall progress panel across the bottom rows with its label and first bar text,
  // then the bar's later texts.
  virtual void ShowOverallPanel(const std::string& /*label*/, const std::string& /*bar*/) {}
  virtual void ShowOverallBar(const std::string& /*bar*/) {}
};

inline HelpExitKey UserPrompts::ShowHelpText(const std::string&) { return kHelpClosedByEsc; }

inline std::unique_ptr<OverviewDisplay> UserPrompts::OpenOverview(const OverviewContent&) { return nullptr; }

// The prompts in force before the screen exists: nothing is shown, every question is
// answered as if the user gave up.
class NoScreenPrompts : public UserPrompts {
 public:
  Command MessageBox(const std::string&, const std::string&, uint16_t) override { return cmCancel; }
  void Beep(int, int) override {}
  void ShowWaitNotice(const std::string&) override {}
  void HideWaitNotice() override {}
  void ShowBanner(const std::string&) override {}
  void RemoveBanner() override {}
  TargetDirAnswer AskTargetDir(const TargetDirQuestion&, std::string&) override { return TargetDirAnswer::kStop; }

  Command AskFileName(const std::string&, std::string&) override { return cmCancel; }
  void SuspendScreen() override {}
  void ResumeScreen() override {}
};

}  // namespace korvant
