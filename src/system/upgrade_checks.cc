/*
 * Checks a block's target directory before the block is installed. CheckUpgradeConditions needs
 * each listed upgrade file of the chosen kind to exist, and CheckConflictFiles needs each listed
 * conflict file to be absent. Both use GetAttributes as the existence test and skip names that
 * leave the target directory. Both stop at the first failing name and report it in a message box.
 */
#include "system/upgrade_checks.h"

#include "package/command_stream.h"
#include "system/system_change.h"
#include "system/target_path.h"
#include "text/strings.h"

namespace korvant {

bool CheckUpgradeConditions(const SystemChange& change, const BlockHeader& block, bool block_conditions) {
  const HeaderNameList& list = block.upgrade_files;
  if (!list) return true;
  for (const NameItem& item : *list) {
    // An item's kind comes from its first byte: "|C.DAT" is a block condition and "C.DAT" is an
    // installation condition. TrimLeft then drops every leading bar.
    bool block_condition = !item.empty() && item.str()[0] == '|';
    if (block_condition != block_conditions) continue;
    std::string name = TrimLeft('|', item.str());
    if (LeavesTargetDir(name)) continue;
    if (!change.dos.GetAttributes(TargetFilePath(block.target_dir, name))) {
      const Messages& messages = change.messages;
      if (!messages.SwitchedOff(MessageId::kUpgradeConditionsUnmet)) {
        change.prompts->MessageBox(
            messages.Text(MessageId::kAlertTitle),
            messages.Text(MessageId::kUpgradeConditionsUnmet, block.upgrade_text.str()), mbOK | mbHelp);
      }
      return false;
    }
  }
  return true;
}

bool CheckConflictFiles(const SystemChange& change, const BlockHeader& block) {
  const HeaderNameList& list = block.conflict_files;
  if (!list) return true;
  for (const NameItem& item : *list) {
    if (LeavesTargetDir(item.str())) continue;
    std::string path = TargetFilePath(block.target_dir, item.str());
    // The message shows the full path of the first conflict file found.
    if (change.dos.GetAttributes(path)) {
      const Messages& messages = change.messages;
      change.prompts->MessageBox(messages.Text(MessageId::kAlertTitle),
                                 messages.Text(MessageId::kUpgradeWouldDamagePrograms, path), mbOK | mbHelp);
      return false;
    }
  }
  return true;
}

}  // namespace korvant
