/*
 * Turns each package-reader prompt into a message box built from message texts, with a tone before
 * the diskette prompts. Each method formats its title and text through messages_ at the moment of
 * the call and shows them through whatever UserPrompts the referenced pointer holds at that
 * moment, so prompts created before the screen exists reach its later replacement.
 */
#include "startup/message_package_prompts.h"

#include <string>

namespace korvant {
namespace {

constexpr int kBeepHz = 700;
constexpr int kInsertBeepMs = 500;
constexpr int kWrongDiskBeepMs = 300;

}  // namespace

void MessagePackagePrompts::AskForDiskette(uint8_t volume_no) {
  prompts_->Beep(kBeepHz, kInsertBeepMs);
  // The insert-diskette box has an empty title and an OK button only; the volume number fills the
  // first "$" of the text.
  prompts_->MessageBox("", messages_.Text(MessageId::kInsertDiskette, std::to_string(volume_no)), mbOK);
}

bool MessagePackagePrompts::RetryDiskette(uint8_t volume_no) {
  prompts_->Beep(kBeepHz, kWrongDiskBeepMs);
  // Every answer other than cmCancel counts as a retry, so choosing retry returns true and the
  // reader looks again.
  return prompts_->MessageBox(messages_.Text(MessageId::kWrongDisketteTitle),
                              messages_.Text(MessageId::kInsertRightDiskette, std::to_string(volume_no)),
                              mbRetry | mbCancel) != cmCancel;
}

void MessagePackagePrompts::ShowWaitNotice() {
  prompts_->ShowWaitNotice(messages_.Text(MessageId::kLookingForNextBlock));
}

void MessagePackagePrompts::HideWaitNotice() { prompts_->HideWaitNotice(); }

void MessagePackagePrompts::ReportDamagedStream() {
  prompts_->MessageBox(messages_.Text(MessageId::kErrorTitle), messages_.Text(MessageId::kNextBlockNotFound),
                       mbOK);
}

void MessagePackagePrompts::ReportWrongBlockMark() {
  prompts_->MessageBox(messages_.Text(MessageId::kErrorTitle), messages_.Text(MessageId::kBadBlockStart),
                       mbOK);
}

void MessagePackagePrompts::ReportIntegrityProblem(IntegrityProblem problem, const std::string& path) {
  // Starts at kFileDamaged, which the kDamaged case keeps; each other problem picks its own text,
  // and a value matching no case also keeps the damaged text.
  MessageId text = MessageId::kFileDamaged;
  switch (problem) {
    case IntegrityProblem::kDamaged:
      break;
    case IntegrityProblem::kNotListed:
      text = MessageId::kFileNotInChecksums;
      break;
    case IntegrityProblem::kMissing:
      text = MessageId::kCheckedFileMissing;
      break;
    case IntegrityProblem::kChecksumFileUnusable:
      text = MessageId::kChecksumFileUnusable;
      break;
    case IntegrityProblem::kSignatureRefused:
      text = MessageId::kSignatureRefused;
      break;
  }
  // The path fills the text's "$" as it is, without recoding.
  prompts_->MessageBox(messages_.Text(MessageId::kErrorTitle), messages_.Text(text, path), mbOK);
}

}  // namespace korvant
