/*
 * Carries each of the installer's prompts to the screen: most calls hand straight on to a dialog
 * function or a dialog object built on the shared UiContext. The wait notice and the overall bar
 * keep pointers to the static texts they put on the desktop or into the application, so that later
 * calls can change or remove them. The constructor puts this object into the prompts slot. The
 * destructor takes the notice down and puts back what the slot held before, so nested instances
 * must be destroyed in the reverse order of their construction.
 */
#include "ui/screen_prompts.h"

#include "views/desktop.h"
#include "ui/controls.h"
#include "ui/dir_dialog.h"
#include "ui/file_name_dialog.h"
#include "ui/frame_string.h"
#include "ui/help_window.h"
#include "ui/message_box.h"
#include "ui/overall_panel.h"
#include "ui/unpack_dialog.h"
#include "ui/overview_dialog.h"

namespace korvant {
namespace {

// In desktop coordinates.
constexpr int kFrameLeft = 10;
constexpr int kFrameTop = 8;
constexpr int kFrameWidth = 60;
constexpr int kFrameHeight = 3;
constexpr int kTextWidth = kFrameWidth - 2;

}  // namespace

ScreenPrompts::ScreenPrompts(UiContext& ui, UserPrompts*& slot)
    : ui_(ui), slot_(slot), replaced_(slot) {
  slot_ = this;
}

// The notice is taken down before the slot gets back what it held at construction.
ScreenPrompts::~ScreenPrompts() {
  HideWaitNotice();
  slot_ = replaced_;
}

Command ScreenPrompts::MessageBox(const std::string& title, const std::string& text,
                                  uint16_t flags) {
  // The cast keeps only the low eight bits of the flags; any bit above 0xFF is dropped.
  return ShowMessageBox(ui_, title, text, static_cast<uint8_t>(flags));
}

void ScreenPrompts::Beep(int, int) { ui_.app.screen().Beep(); }

void ScreenPrompts::ShowWaitNotice(const std::string& text) {
  // Any notice already shown is removed first, so repeated calls leave one notice and not a stack
  // of frames.
  HideWaitNotice();
  Desktop* desktop = ui_.app.desktop();
  if (desktop == nullptr) return;  // only while the desktop is being built
  // The bounds run left, top, right, bottom: the frame gets 10, 8, 70, 11, and the text gets 11,
  // 9, 69, 10.
  notice_frame_ = AddStaticText(*desktop, FrameString(kFrameWidth, kFrameHeight), kFrameLeft,
                                kFrameTop, kFrameLeft + kFrameWidth, kFrameTop + kFrameHeight);
  notice_text_ = AddStaticText(*desktop, text, kFrameLeft + 1, kFrameTop + 1,
                               kFrameLeft + 1 + kTextWidth, kFrameTop + 2);
  ui_.app.Repaint();
  ui_.app.screen().Present();
}

void ScreenPrompts::HideWaitNotice() {
  Desktop* desktop = ui_.app.desktop();
  if (desktop == nullptr) return;
  // The text goes first, then the frame. Each pointer is cleared even when nothing was removed, so
  // a second call does nothing; with no desktop, both pointers are left as they are.
  for (StaticText** view : {&notice_text_, &notice_frame_}) {
    if (*view != nullptr) desktop->Remove(*view);
    *view = nullptr;
  }
}

std::unique_ptr<UnpackDisplay> ScreenPrompts::OpenUnpackDisplay(const std::string& block_title,
                                                                const std::string& target_dir, uint8_t top_row) {
  return std::make_unique<UnpackDialog>(ui_, block_title, target_dir, top_row);
}

void ScreenPrompts::ShowOverallPanel(const std::string& label, const std::string& bar) {
  // The bar's text view is kept so that ShowOverallBar can change it later.
  overall_bar_ = AddOverallPanel(ui_.app, label, bar);
}

void ScreenPrompts::ShowOverallBar(const std::string& bar) {
  // Without a panel shown first, the update is dropped.
  if (overall_bar_ == nullptr) return;
  overall_bar_->SetText(bar);
  ui_.app.Repaint();
  ui_.app.screen().Present();
}

void ScreenPrompts::ShowBanner(const std::string& banner_text) { banner_.Show(banner_text); }

void ScreenPrompts::RemoveBanner() { banner_.Remove(); }

TargetDirAnswer ScreenPrompts::AskTargetDir(const TargetDirQuestion& question, std::string& target_dir) {
  return korvant::AskTargetDir(ui_, question, target_dir);
}

HelpExitKey ScreenPrompts::ShowHelpText(const std::string& title) {
  korvant::ShowHelpText(ui_, title);
  // Reads back the key that closed the viewer, which the context keeps in help_exit_key.
  return static_cast<HelpExitKey>(ui_.help_exit_key);
}

std::unique_ptr<OverviewDisplay> ScreenPrompts::OpenOverview(const OverviewContent& content) {
  // A new dialog for each call; the engine owns it through the returned pointer.
  return std::make_unique<OverviewDialog>(ui_, content);
}

Command ScreenPrompts::AskFileName(const std::string& title, std::string& name) {
  return korvant::AskFileName(ui_, title, name);
}

void ScreenPrompts::SuspendScreen() { ui_.app.Suspend(); }

void ScreenPrompts::ResumeScreen() { ui_.app.Resume(); }

}  // namespace korvant
