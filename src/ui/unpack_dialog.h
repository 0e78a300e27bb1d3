#pragma once
// The dialog in which a block's data is unpacked: where the files go, the two files before
// the current one, the current file with its percentage, the block's bar and the abort
// button. It carries out the unpacking steps from its event handling: each step's next
// command is posted to the dialog itself, so the screen stays alive and message boxes can
// appear between the steps. The sequence starts when the framework announces, while idle,
// that the set of enabled commands has changed (which it does once the dialog is active).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/block_unpacker.h"
#include "engine/unpack_display.h"
#include "views/static_text.h"
#include "views/window.h"
#include "ui/ui_context.h"

namespace korvant {

class UnpackDialog : public Dialog, public UnpackDisplay {
 public:
  // 60 x 14 cells with the top edge on screen row `top_row`; `title` is BlockTitle.
  UnpackDialog(UiContext& ui, BlockUnpacker& unpacker, const std::string& title, std::string_view target_dir,
               uint8_t top_row);
  ~UnpackDialog() override;

  // The framework's dialog handling first; then, until the sequence has ended through an
  // abort, the start and the steps. Every event is taken.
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
  BlockUnpacker& unpacker_;
  uint8_t top_row_;
  bool finished_ = false;  // Finished: the sequence ended through an abort
  StaticText* history_view_ = nullptr;
  StaticText* file_line_ = nullptr;
  StaticText* block_bar_ = nullptr;
};

}  // namespace korvant
