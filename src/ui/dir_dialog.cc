/*
 * Builds the target directory dialog and runs it, with an optional explanation viewer inserted
 * into the application for the dialog's lifetime. AskTargetDir works out the top row from the
 * banner and inserts the prompt viewer. It then runs DirDialog modally, copies the line's text
 * back on OK or skip, and finally removes the prompt.
 */
#include "ui/dir_dialog.h"

#include <algorithm>
#include <memory>

#include "views/label.h"
#include "ui/banner.h"
#include "ui/controls.h"
#include "ui/help_window.h"

namespace korvant {
namespace {

constexpr int kLeft = 10;
constexpr int kRight = 70;
constexpr int kRows = 9;
constexpr int kTopWithoutBanner = 5;
constexpr int kPromptOffset = 11;  // rows from the dialog's top to its explanation text
constexpr int kLowestPromptEnd = 12;

int LessRows(const TargetDirQuestion& question) {
  // When bit 0x02 of block_flags2 is set, the dialog is two rows shorter, and the constructor then
  // builds no directory line and no label.
  return (question.block_flags2 & 0x02) != 0 ? 2 : 0;
}

}  // namespace

DirDialog::DirDialog(UiContext& ui, const TargetDirQuestion& question,
                     const std::string& target_dir, int top)
    : InputDialog(ui, Rect(kLeft, top, kRight, top + kRows - LessRows(question)),
                  question.block_title) {
  int m = LessRows(question);
  if (m == 0) {
    std::string label = ui.messages.Text(MessageId::kDirectoryLabel);
    // The label takes its text width plus a column, and the line starts just right of it. For
    // example, a 9-byte label gives w = 10, the label over columns 2 to 12, and the line from 13
    // to 58.
    int w = static_cast<int>(label.size()) + 1;
    input_line_ = Insert(std::make_unique<DirectoryInputLine>(Rect(w + 3, 2, 58, 3),
                                                              question.block_flags));
    Insert(std::make_unique<Label>(Rect(2, 2, w + 2, 3), label, input_line_));
    input_line_->SetText(target_dir);
    // The fixed-directory note is checked first, so it wins when both mode bits are set.
    if ((question.block_flags & kDirectoryFixed) != 0) {
      AddStaticText(*this, ui.messages.Text(MessageId::kDirectoryFixed), 12, 4, 29, 5);
    } else if ((question.block_flags & kDirectoryDriveOnly) != 0) {
      AddStaticText(*this, ui.messages.Text(MessageId::kOnlyDriveMayChange), 12, 4, 35, 5);
    }
  }
  // The row reduction, and whether bit 0x10 of block_flags is clear, are passed to the shared
  // button builder.
  AddInputDialogButtons(*this, ui, m, (question.block_flags & 0x10) == 0);
}

TargetDirAnswer AskTargetDir(UiContext& ui, const TargetDirQuestion& question, std::string& target_dir) {
  int top = RunDialogTop(question.banner_text, kTopWithoutBanner);
  HelpViewer* prompt = nullptr;
  if (!question.dir_prompt_text.empty()) {
    TextMeasure measure = MeasureText(question.dir_prompt_text);
    // The prompt starts at top + 11 and has at most 12 − top rows, so it never ends below row 23.
    // For example, top 8 allows at most 4 rows, from 19 to 23.
    int rows = std::min(measure.lines, kLowestPromptEnd - top);
    int x = (kScreenWidth - measure.width) / 2;
    prompt = ui.app.Insert(std::make_unique<HelpViewer>(
        Rect(x + 1, top + kPromptOffset, x + measure.width, top + kPromptOffset + rows),
        question.dir_prompt_text, &ui.help_exit_key));
  }
  // Any command other than cmOK or cmSkip, such as a cancel, leaves the answer as kStop.
  TargetDirAnswer answer = TargetDirAnswer::kStop;
  {
    DirDialog dialog(ui, question, target_dir, top);
    uint16_t command = ui.app.ExecView(dialog);
    if (command == cmOK) answer = TargetDirAnswer::kOK;
    if (command == cmSkip) answer = TargetDirAnswer::kSkip;
    // Without a directory line, `target_dir` is left as it was, even on OK or skip.
    if (answer != TargetDirAnswer::kStop && dialog.input_line() != nullptr) {
      target_dir = dialog.input_line()->text();
    }
  }
  if (prompt != nullptr) ui.app.Remove(prompt);
  return answer;
}

}  // namespace korvant
