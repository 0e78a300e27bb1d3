/*
 * Lays out a fixed 60-column dialog at the given top row and carries the engine's progress texts
 * into three static texts. It repaints and presents after each change, because no event loop runs
 * during a step. Begin runs the dialog modally only until the framework's command-set broadcast,
 * which HandleEvent turns into the private ending kStepsMayBegin. The ModalRun kept in modal_ then
 * holds the dialog modal until the destructor resets it. While the steps run, AbortRequested reads
 * the queued events itself and never dispatches them.
 */
#include "ui/unpack_dialog.h"

#include "engine/progress_texts.h"
#include "screen/keys.h"
#include "ui/controls.h"
#include "ui/frame_string.h"

namespace korvant {
namespace {

constexpr int kLeft = 10;
constexpr int kWidth = 60;
constexpr int kHeight = 14;
// Where a mouse press stops the installation, relative to the dialog's top row.
constexpr int kAbortRow = 11;
// The columns are compared with the mouse x as they stand, while the row is offset by top_row_.
constexpr int kAbortFirstColumn = 25;
constexpr int kAbortLastColumn = 49;
// Where Begin's modal run ends when the steps may begin; no button gives it.
constexpr uint16_t kStepsMayBegin = 0xFFFF;

}  // namespace

UnpackDialog::UnpackDialog(UiContext& ui, const std::string& title, std::string_view target_dir, uint8_t top_row)
    : Dialog(Rect(kLeft, top_row, kLeft + kWidth, top_row + kHeight), title), ui_(ui), top_row_(top_row) {
  const Messages& messages = ui.messages;
  AddStaticText(*this, InstallingIntoText(messages, target_dir), 5, 2, 58, 3);
  AddStaticText(*this, FrameString(50, 5), 5, 3, 55, 8);
  history_view_ = AddStaticText(*this, EmptyHistory(), 6, 4, 54, 6);
  file_line_ = AddStaticText(*this, EmptyFileLine(), 6, 6, 54, 7);
  AddStaticText(*this, messages.Text(MessageId::kDirectoryTotal), 5, 8, 25, 9);
  block_bar_ = AddStaticText(*this, FirstBlockBarText(), 5, 9, 58, 10);
  Rect button(14, 11, 41, 13);
  AddButton(*this, button, messages.Text(MessageId::kUnpackCancelButton), cmCancel, bfNormal, 0, 0);
}

// Ends the modal run, if Begin started one, before any member or base of the dialog is destroyed.
UnpackDialog::~UnpackDialog() { modal_.reset(); }

bool UnpackDialog::Begin() {
  // modal_ is kept after Execute returns, so the dialog stays modal while the engine runs the
  // steps.
  modal_.emplace(ui_.app, *this);
  awaiting_start_ = true;
  const uint16_t ending = modal_->Execute();
  awaiting_start_ = false;
  // Any other ending, such as cmCancel from the button or from Esc, makes Begin return false.
  return ending == kStepsMayBegin;
}

void UnpackDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  // The broadcast ends the run only while Begin waits; the same broadcast during the steps ends
  // nothing.
  if (awaiting_start_ && event.what == evBroadcast && event.command == cmCommandSetChanged) {
    EndModal(kStepsMayBegin);
  }
  ClearEvent(event);
}

void UnpackDialog::Show(StaticText* view, const std::string& text) {
  view->SetText(text);
  // No input is read while a step runs, so the screen is brought up to date here.
  Application& app = ui_.app;
  app.Repaint();
  app.screen().Present();
}

void UnpackDialog::ShowHistory(const std::string& text) { Show(history_view_, text); }
void UnpackDialog::ShowFileLine(const std::string& text) { Show(file_line_, text); }
void UnpackDialog::ShowBlockBar(const std::string& text) { Show(block_bar_, text); }

bool UnpackDialog::AbortRequested() {
  while (true) {
    Event event;
    ui_.app.GetEvent(event);
    switch (event.what) {
      case evNothing:
        // Only an empty read ends the loop without an abort, so every event queued before it is
        // consumed.
        return false;
      case evKeyDown:
        if (event.key_code == kbEsc) return true;
        break;
      case evMouseDown:
        // With top_row 5, a press at row 16 and column 30 aborts; a press at row 16 and column 50
        // is dropped.
        if (event.mouse.y == top_row_ + kAbortRow && event.mouse.x >= kAbortFirstColumn &&
            event.mouse.x <= kAbortLastColumn) {
          return true;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace korvant
