#include "engine/installation_run.h"

#include "engine/block_data.h"
#include "engine/catalogue_blocks.h"
#include "engine/condition.h"
#include "engine/overall_progress.h"
#include "engine/overview.h"
#include "engine/unpack_parts.h"
#include "package/command_stream.h"
#include "package/volumes.h"
#include "startup/message_defaults.h"
#include "system/config_files.h"
#include "system/directory_list.h"
#include "system/disk_space.h"
#include "system/external_program.h"
#include "system/generated_files.h"
#include "system/target_directories.h"
#include "system/upgrade_checks.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr uint16_t kPackageMissingFlags = mbOK | mbHelp;

BlockState StateAfter(TargetDirAnswer answer) {
  switch (answer) {
    case TargetDirAnswer::kOK:
      return BlockState::kInstall;
    case TargetDirAnswer::kSkip:
      return BlockState::kSkip;
    case TargetDirAnswer::kStop:
      break;
  }
  return BlockState::kStopped;
}

BlockState StateAfter(ConditionResult condition) {
  return condition == ConditionResult::kApplies ? BlockState::kInstall : BlockState::kSkip;
}

// How one pass over a block ends.
enum class PassEnd {
  kRecord,      // the block is recorded in the log, then the next one may follow
  kToEnd,       // the run ends at once, with its closing message
  kQuitAtOnce,  // the package cannot be walked on: the program ends without a word
};

class InstallationRun {
 public:
  explicit InstallationRun(const InstallationParts& parts)
      : reader_(parts.reader),
        startup_(parts.startup),
        package_(parts.package),
        messages_(parts.messages),
        run_(parts.run),
        dos_(parts.dos),
        prompts_(parts.prompts),
        change_{parts.dos, parts.messages, &parts.prompts} {}

  RunEnding Run();

 private:
  void ResetRunValues();
  bool StartChecksPass();
  bool ScenarioMode() const { return startup_.scenario_active; }
  // In catalogue mode the installation overview has chosen the blocks and their
  // directories up front; the run then goes through the catalogue.
  bool CatalogueMode() const { return catalogue_mode_; }
  // Catalogue mode: locates the current entry's block, or takes the entry as it stands when
  // the user did not select it.
  CatalogueBlock LocateBlock();

  // One pass over a block: locate, read its header, help file and banner, condition, help
  // prompt, decide (repeated while the user enters the directory again), carry out, after.
  PassEnd PassOverBlock();
  bool HelpPromptStops();
  void Decide();
  void TakeScenarioEntry();
  void AskForDirectory();
  bool DirectoryAccepted();
  PassEnd CarryOut();
  PassEnd AfterSkippedBlock();
  void Record();
  bool NextPass() const;

  void End();
  bool Complete() const;
  void FinalSteps();
  void ClosingMessage();

  void Notice(MessageId title, const std::string& text) {
    prompts_.MessageBox(messages_.Text(title), text, mbOK);
  }

  // The run's block log, or none before the blocks are walked.
  const BlockLog* LogSoFar() const { return run_.block_log ? &*run_.block_log : nullptr; }
  // What reading a block header reaches beyond the block state.
  BlockHeaderSurroundings BlockSurroundings() {
    return {package_, messages_.block_texts, startup_, startup_.external_command, LogSoFar(), run_.default_drive};
  }
  UnpackParts Unpacking() { return {reader_, block_, run_, package_, change_}; }

  PackageReader& reader_;
  StartupState& startup_;
  PackageHeader& package_;
  Messages& messages_;
  RunState& run_;
  DosServices& dos_;
  UserPrompts& prompts_;
  SystemChange change_;
  BlockHeader block_;  // the current block state

  // The run's values.
  BlockState block_state_ = BlockState::kInstall;
  bool any_installed_ = false;
  bool first_unpack_ = true;

  // The current block's values, reset by every pass.
  ConditionResult cond_result_ = ConditionResult::kApplies;
  DirResult dir_result_ = kDirGoOn;
  bool aborted_ = false;
  bool upgrade_skip_ = false;

  // Catalogue mode. The index stays within 8 bits: the catalogue holds at most 255 entries
  // and the run ends after the last of them.
  bool catalogue_mode_ = false;
  uint8_t catalogue_index_ = 0;  // CatalogueIndex
  std::string overview_dir_;     // the directory the overview made for the current block
};

void InstallationRun::ResetRunValues() {
  run_ = RunState{};
  // The block state is the run's own and starts empty; so do the block's texts beside it.
  messages_.block_texts = BlockMessageTexts{};
  prompts_.RemoveBanner();
}

// The checks before the first block; false when the run ends with them.
bool InstallationRun::StartChecksPass() {
  if (!startup_.package_open) {
    prompts_.MessageBox(messages_.Text(MessageId::kErrorTitle),
                        messages_.Text(MessageId::kPackageNotFound, VolumePath(startup_.volume)),
                        kPackageMissingFlags);
    return false;
  }
  if (!package_.FormatKnown()) {
    std::string_view version(package_.version.data(), package_.version.size());
    prompts_.MessageBox(messages_.Text(MessageId::kErrorTitle),
                        messages_.FormatMessage(VersionMessageDefault(version),
                                                MessageId::kWrongPackageVersion, VolumePath(startup_.volume)),
                        mbOK);
    return false;
  }
  if (!startup_.scenario_name.empty() && !startup_.scenario_active &&
      !messages_.SwitchedOff(MessageId::kScenarioNotFound)) {
    prompts_.MessageBox(messages_.Text(MessageId::kErrorTitle),
                        messages_.Text(MessageId::kScenarioNotFound, startup_.scenario_name), mbOK);
    return false;
  }
  run_.step_mode = true;
  if (startup_.scenario_active && !messages_.SwitchedOff(MessageId::kInstallingByScenario) &&
      prompts_.MessageBox("", messages_.Text(MessageId::kInstallingByScenario, startup_.scenario_name),
                          mbOK | mbCancel) == cmCancel) {
    return false;
  }
  return true;
}

RunEnding InstallationRun::Run() {
  ResetRunValues();
  if (!StartChecksPass()) return RunEnding::kQuit;
  catalogue_mode_ = !ScenarioMode() && startup_.block_catalogue.has_value();
  // Declined, the overview leaves the user on the desktop.
  if (catalogue_mode_ && !ShowOverview(change_, startup_, package_, run_)) return RunEnding::kStay;
  first_unpack_ = true;
  catalogue_index_ = 0;
  block_state_ = BlockState::kInstall;
  run_.block_log.emplace();
  run_.block_log->reserve(3);
  while (true) {
    PassEnd end = PassOverBlock();
    if (end == PassEnd::kQuitAtOnce) return RunEnding::kQuit;
    if (end == PassEnd::kToEnd) break;
    Record();
    if (!NextPass()) break;
  }
  End();
  return RunEnding::kQuit;
}

PassEnd InstallationRun::PassOverBlock() {
  dir_result_ = kDirGoOn;
  upgrade_skip_ = false;
  aborted_ = false;
  run_.more_blocks = false;
  if (CatalogueMode()) {
    switch (LocateBlock()) {
      case CatalogueBlock::kNotSelected:
        block_state_ = BlockState::kSkip;
        return PassEnd::kRecord;
      case CatalogueBlock::kUnreachable:
        aborted_ = true;
        return PassEnd::kToEnd;
      case CatalogueBlock::kPositioned:
        break;
    }
  }
  FreeBlockData(block_, messages_.block_texts);
  if (!ReadBlockHeader(reader_, block_, BlockSurroundings())) {
    aborted_ = true;
    return PassEnd::kToEnd;
  }
  if (CatalogueMode()) block_.target_dir = overview_dir_;  // the overview's directory wins
  LoadHelpFile(reader_, startup_);
  prompts_.ShowBanner(block_.banner_text);
  const BlockLog& log = *run_.block_log;
  cond_result_ = BlockApplies(block_state_, block_.block_flags, block_.block_flags2,
                              block_.block_condition, log, log.size(),
                              startup_.platform_kind);
  if (HelpPromptStops()) {
    block_state_ = BlockState::kStopped;
    return PassEnd::kRecord;
  }
  do {
    Decide();
    if (block_state_ == BlockState::kInstall && DirectoryAccepted()) {
      PassEnd end = CarryOut();
      if (end != PassEnd::kRecord) return end;
    }
    if (block_state_ == BlockState::kSkip) {
      PassEnd end = AfterSkippedBlock();
      if (end != PassEnd::kRecord) return end;
    }
  } while (dir_result_ == kDirEnterAgain);
  if (block_state_ == BlockState::kInstall && dir_result_ == kDirGoOn) any_installed_ = true;
  return PassEnd::kRecord;
}

CatalogueBlock InstallationRun::LocateBlock() {
  const BlockCatalogue& catalogue = *startup_.block_catalogue;
  const CatalogueEntry& entry = catalogue.entries[catalogue_index_];
  run_.more_blocks = catalogue_index_ + 1u < catalogue.entries.size();
  overview_dir_ = TrimRight('\\', entry.dir);
  return LocateCatalogueBlock(reader_, block_, entry);
}

// The block's information screen before its directory is asked for, when the package
// wants it: Esc there stops the installation.
bool InstallationRun::HelpPromptStops() {
  bool wanted = run_.step_mode && !ScenarioMode() && !startup_.help_text.empty() &&
                (package_.help_options & 0x02) != 0 && cond_result_ == ConditionResult::kApplies &&
                !IsAlwaysWithPredecessor(block_.block_flags);
  return wanted &&
         prompts_.ShowHelpText(messages_.Text(MessageId::kHelpGoOnOrQuitStatus)) == kHelpClosedByEsc;
}

void InstallationRun::Decide() {
  dir_result_ = kDirGoOn;
  if (ScenarioMode()) {
    TakeScenarioEntry();
  } else if (CatalogueMode() && !run_.step_mode) {
    block_state_ = BlockState::kInstall;
  } else {
    block_state_ = StateAfter(cond_result_);
    if (block_state_ == BlockState::kInstall && (block_.block_flags & kBlockContinuation) == 0) {
      AskForDirectory();
    }
  }
  block_.target_dir = TrimRight('\\', block_.target_dir);
  if ((block_.block_flags & (kBlockDirFixed | kBlockContinuation)) == 0 && !block_.target_dir.empty()) {
    run_.default_drive = block_.target_dir.str()[0];
  }
  if (block_state_ == BlockState::kInstall && !CheckDiskSpace(change_, startup_.arguments, block_.required_space,
                                                       block_.target_dir.str(), MessageId::kBlockNoSpace)) {
    block_state_ = BlockState::kNoSpace;
  }
}

// A block that the scenario names with a file list is installed into the scenario's
// directory with those files; any other block is skipped without a word. The list is
// copied, so that entering the directory again finds it whole.
void InstallationRun::TakeScenarioEntry() {
  ScenarioIndex& index = *startup_.scenario_index;
  std::optional<std::size_t> found = FindEntry(block_.block_name, index, index.size());
  if (!found || !index[*found].items) {
    block_state_ = BlockState::kSkip;
    return;
  }
  block_.file_selection = index[*found].items;
  block_state_ = BlockState::kInstall;
  block_.target_dir = index[*found].dir.str();
}

void InstallationRun::AskForDirectory() {
  TargetDirQuestion question{block_.block_title.str(), block_.block_flags, block_.block_flags2,
                             block_.banner_text, block_.dir_prompt_text};
  std::string directory = block_.target_dir.str();
  block_state_ = StateAfter(prompts_.AskTargetDir(question, directory));
  block_.target_dir = directory;
}

// The target directory made (or confirmed); false with DirResult telling why not.
bool InstallationRun::DirectoryAccepted() {
  // The overview has made the directories; one changed when stepping through is made here.
  if (CatalogueMode() && block_.target_dir == overview_dir_) {
    dir_result_ = kDirGoOn;
  } else {
    dir_result_ = EnsureDirectory(change_, block_.target_dir.str(),
                                  (block_.block_flags & kBlockNoExistQuestion) != 0,
                                  (block_.block_flags & kBlockContinuation) == 0);
  }
  return dir_result_ == kDirGoOn;
}

PassEnd InstallationRun::CarryOut() {
  const std::string& target_dir = block_.target_dir.str();
  if (!target_dir.empty() && (block_.block_flags & kBlockFinalDir) != 0) run_.final_dir = target_dir;
  if (!CheckUpgradeConditions(change_, block_, false)) {
    aborted_ = true;
  } else if (!CheckUpgradeConditions(change_, block_, true)) {
    block_state_ = BlockState::kSkip;
    upgrade_skip_ = true;
    return PassEnd::kRecord;
  }
  if (!aborted_ && !CheckConflictFiles(change_, block_)) aborted_ = true;
  if (!aborted_) {
    if (first_unpack_) {
      first_unpack_ = false;
      ShowOverallPanel(prompts_, messages_, run_);
    }
    DeleteListedFiles(dos_, block_);
    RunBlockData(Unpacking(), aborted_);
  }
  if (aborted_) return PassEnd::kToEnd;
  // A list file or an external program counts only from a block that is installed.
  if (block_.dir_list_file_new && !startup_.dir_list_file_resolved) {
    startup_.dir_list_file_resolved = true;
    startup_.dir_list_file_refused = LeavesTargetDir(block_.dir_list_file.str());
    block_.dir_list_file = target_dir + "\\" + block_.dir_list_file.str();
  }
  if (block_.external_command_new && startup_.external_command_dir.empty()) {
    startup_.external_command_dir = target_dir;
  }
  if ((block_.block_flags2 & kBlockTempDir) != 0) run_.temp_dir = target_dir;
  if (block_.files_value > 0) RaiseFilesSetting(change_, startup_.platform_kind, block_.files_value);
  if (!messages_.block_texts.block_done.empty() && (run_.step_mode || !CatalogueMode()) &&
      !target_dir.empty() && !ScenarioMode()) {
    Notice(MessageId::kBlockDoneTitle, messages_.Text(MessageId::kBlockDone, target_dir));
  }
  return PassEnd::kRecord;
}

// The skip notice (not for a block skipped silently), and the walk over the block's data.
PassEnd InstallationRun::AfterSkippedBlock() {
  if (!messages_.SwitchedOff(MessageId::kBlockSkipped) && !ScenarioMode() && cond_result_ == ConditionResult::kApplies &&
      !upgrade_skip_) {
    Notice(MessageId::kNoticeTitle, messages_.Text(MessageId::kBlockSkipped));
  }
  if (!CatalogueMode() && !SkipBlockData(reader_, block_.block_total, run_.overall_done, run_.more_blocks)) return PassEnd::kQuitAtOnce;
  UpdateOverallBar(prompts_, run_, package_.overall_total);
  return PassEnd::kRecord;
}

void InstallationRun::Record() {
  bool installed = block_state_ == BlockState::kInstall && dir_result_ == kDirGoOn;
  RecordBlock(*run_.block_log, block_.block_name, block_.target_dir, installed);
  if (installed && !WriteGeneratedFile(change_, block_, LogSoFar(), run_.last_generated_name)) aborted_ = true;
  if (CatalogueMode()) ++catalogue_index_;
}

bool InstallationRun::NextPass() const {
  return run_.more_blocks && !aborted_ && block_state_ != BlockState::kStopped &&
         block_state_ != BlockState::kNoSpace && dir_result_ != kDirEnd &&
         (!CatalogueMode() || catalogue_index_ < startup_.block_catalogue->entries.size());
}

void InstallationRun::End() {
  startup_.help_text.clear();
  startup_.block_catalogue.reset();
  startup_.scenario_index.reset();
  if (Complete()) {
    FinalSteps();
  } else {
    startup_.external_command_dir.clear();
    ClosingMessage();
  }
}

// Every block dealt with, at least one installed, nothing stopped. A block without room
// stops the installation too, even though it never read on.
bool InstallationRun::Complete() const {
  return !run_.more_blocks && !aborted_ && block_state_ != BlockState::kStopped &&
         block_state_ != BlockState::kNoSpace && any_installed_ && dir_result_ != kDirEnd;
}

void InstallationRun::FinalSteps() {
  if (startup_.dir_list_file_resolved) WriteDirectoryList(change_, block_.dir_list_file.str(), startup_.dir_list_file_refused, LogSoFar());
  if (!run_.final_dir.empty()) EnterFinalDirectory(change_, run_.final_dir.str());
  if (!startup_.external_command_dir.empty()) RunExternalProgram(change_, startup_.external_command_dir.str(), startup_.external_command.str());
  if (!run_.temp_dir.empty()) RemoveTempDirectory(dos_, run_.temp_dir.str());
  if (!messages_.SwitchedOff(MessageId::kInstallationComplete))
    Notice(MessageId::kEndTitle, messages_.Text(MessageId::kInstallationComplete));
}

void InstallationRun::ClosingMessage() {
  if ((!aborted_ && run_.more_blocks) || block_state_ == BlockState::kNoSpace ||
      dir_result_ == kDirEnd) {
    Notice(MessageId::kAlertTitle, messages_.Text(MessageId::kStoppedBeforeEnd));
  } else if (!any_installed_) {
    Notice(MessageId::kAlertTitle, messages_.Text(MessageId::kNothingInstalled));
  }
}

}  // namespace

RunEnding RunInstallation(const InstallationParts& parts) { return InstallationRun(parts).Run(); }

}  // namespace korvant
