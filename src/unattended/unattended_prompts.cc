#include "unattended/unattended_prompts.h"

#include "text/cp852.h"
#include "unattended/block_progress_line.h"
#include "unattended/default_overview.h"
#include "unattended/message_line.h"

namespace korvant {
namespace {

// The answer given to a box, and the error it ends the run with, if any.
struct Answer {
  Command command = cmOK;
  std::optional<NamedError> error;
};

std::optional<NamedError> ErrorOfMessage(std::optional<MessageId> message) {
  if (!message) return std::nullopt;
  switch (*message) {
    case MessageId::kInsertRightDiskette:
      return NamedError::kVolumeMissing;
    case MessageId::kFileInPlaceOfDirectory:
    case MessageId::kInvalidPath:
      return NamedError::kDirectoryNotMade;
    case MessageId::kBlockNoSpace:
    case MessageId::kOverviewNoSpace:
    case MessageId::kNoSuchDrive:
      return NamedError::kNoSpace;
    default:
      return std::nullopt;
  }
}

Answer AnswerFor(std::optional<MessageId> message, uint16_t flags) {
  std::optional<NamedError> error = ErrorOfMessage(message);
  // The space boxes only tell: the run ends after them by itself.
  if (error == NamedError::kNoSpace) return {cmOK, error};
  // Asked only after the user asked to stop, which nobody does here.
  if (message == MessageId::kReallyCancelQuestion) return {cmNo, std::nullopt};
  if ((flags & mbOK) != 0) return {cmOK, std::nullopt};
  if ((flags & mbYes) != 0) return {cmYes, std::nullopt};
  // Only "try again" and "give up" are left: trying again would ask the same for ever.
  return {cmCancel, error.value_or(NamedError::kNoSafeAnswer)};
}

}  // namespace

Command UnattendedPrompts::MessageBox(const std::string& title, const std::string& text, uint16_t flags) {
  std::optional<MessageId> message = messages_.MessageOf(text);
  Answer answer = AnswerFor(message, flags);
  lines_.Line(MessageLine(message, title, text));
  if (answer.error && !error_) {
    error_ = answer.error;
    lines_.Line("korvant: error " + ErrorName(*error_) + " (exit status " +
                std::to_string(ErrorExitStatus(*error_)) + ")");
  }
  return answer.command;
}

TargetDirAnswer UnattendedPrompts::AskTargetDir(const TargetDirQuestion&, std::string&) {
  return TargetDirAnswer::kOK;
}

HelpExitKey UnattendedPrompts::ShowHelpText(const std::string&) { return kHelpClosedByF3; }

std::unique_ptr<OverviewDisplay> UnattendedPrompts::OpenOverview(const OverviewContent& content) {
  return std::make_unique<DefaultOverview>(content);
}

Command UnattendedPrompts::AskFileName(const std::string&, std::string&) { return cmOK; }

std::unique_ptr<UnpackDisplay> UnattendedPrompts::OpenUnpackDisplay(const std::string& block_title,
                                                                   const std::string& target_dir, uint8_t) {
  return std::make_unique<BlockProgressLine>(block_title, target_dir, dos_, lines_);
}

int UnattendedPrompts::ExitStatus(bool installation_complete) const {
  if (error_) return ErrorExitStatus(*error_);
  return installation_complete ? kExitInstalled : kExitNotInstalled;
}

}  // namespace korvant
