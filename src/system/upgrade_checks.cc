#include "system/upgrade_checks.h"

#include "package/command_stream.h"
#include "startup/installer.h"
#include "system/target_path.h"
#include "text/strings.h"

namespace korvant {

bool CheckUpgradeConditions(Installer& installer, bool block_conditions) {
  const HeaderNameList& list = installer.block.upgrade_files;
  if (!list) return true;
  for (const NameItem& item : *list) {
    bool block_condition = !item.empty() && item.str()[0] == '|';
    if (block_condition != block_conditions) continue;
    std::string name = TrimLeft('|', item.str());
    if (LeavesTargetDir(name)) continue;
    if (!installer.dos.GetAttributes(TargetFilePath(installer, name))) {
      const Messages& messages = installer.messages;
      if (!messages.SwitchedOff(36)) {
        installer.prompts->MessageBox(messages.Text(103),
                                      messages.Text(36, installer.block.upgrade_text.str()),
                                      mbOK | mbHelp);
      }
      return false;
    }
  }
  return true;
}

bool CheckConflictFiles(Installer& installer) {
  const HeaderNameList& list = installer.block.conflict_files;
  if (!list) return true;
  for (const NameItem& item : *list) {
    if (LeavesTargetDir(item.str())) continue;
    std::string path = TargetFilePath(installer, item.str());
    if (installer.dos.GetAttributes(path)) {
      const Messages& messages = installer.messages;
      installer.prompts->MessageBox(messages.Text(103), messages.Text(37, path), mbOK | mbHelp);
      return false;
    }
  }
  return true;
}

}  // namespace korvant
