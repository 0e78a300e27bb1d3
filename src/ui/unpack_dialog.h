#pragma once
// The dialog in which a block's data is unpacked: where the files go, the two files before
// the current one, the current file with its percentage, the block's bar and the abort
// button. It is the unpacking's display on the screen: the engine's loop carries out the
// steps while the dialog stays modal in the application, and the dialog only shows what
// it is told and reads the input the abort check asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "startup/unpack_display.h"
#include "views/static_text.h"
#include "views/window.h"
#include "ui/ui_context.h"

namespace korvant {

class UnpackDialog : public Dialog, public UnpackDisplay {
 public:
  // 60 x 14 cells with the top edge on screen row `top_row`; `title` is BlockTitle.
  UnpackDialog(UiContext& ui, const std::string& title, std::string_view target_dir, uint8_t top_row);
  // Takes the dialog off the screen, if Begin put it there.
  ~UnpackDialog() override;

  // Runs the dialog modally until the framework announces, while idle, that the set of
  // enabled commands has changed (which it does once the dialog is active): the steps may
  // begin, and the dialog stays modal while they run. Input read before that is the
  // dialog's own: Esc typed ahead cancels it, and Begin returns false.
  bool Begin() override;
  // The framework's dialog handling first; the start announcement while Begin waits for it.
  // Every event is taken.
  void HandleEvent(Event& event) override;

  void ShowHistory(const std::string& text) override;
  void ShowFileLine(const std::string& text) override;
  void ShowBlockBar(const std::string& text) override;
  // Esc, or a mouse button pressed on the abort button's row, columns 25 to 49;
  // every other event that waits is taken and dropped.
  bool AbortRequested() override;

 private:
  void Show(StaticText* view, const std::string& text);

  UiContext& ui_;
  uint8_t top_row_;
  std::optional<Group::ModalRun> modal_;  // from Begin until the dialog goes
  bool awaiting_start_ = false;           // Begin runs the dialog until the steps may begin
  StaticText* history_view_ = nullptr;
  StaticText* file_line_ = nullptr;
  StaticText* block_bar_ = nullptr;
};

}  // namespace korvant
