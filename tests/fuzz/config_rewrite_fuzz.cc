// The configuration-file rewrite, as a block that needs open files runs it with every
// question answered yes: any CONFIG.SYS or SYSTEM.INI (or none), with any of the sibling
// names CONFIG.$$0 to CONFIG.$$9 already taken by the user's own files, ends with the
// user's files untouched, the old file kept whole under a new backup name, and a file that
// now allows enough (a second scan asks for no change), or with the file as it was when no
// two names were free. Nothing else is left beside it.
//
// The first byte chooses the kind (bit 0: SYSTEM.INI) and whether a file is there at all
// (bit 1: none); the next two the open files required (low byte first); the next two which
// sibling names are taken (bit n: $$n); the rest is the file.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dos/dos_services.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "system/config_files.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

class AnswerYes : public NoScreenPrompts {
 public:
  Command MessageBox(const std::string&, const std::string&, uint16_t) override { return cmYes; }
};

const fs::path& DriveC() {
  static const fs::path dir = ScratchDir() / "config";
  return dir;
}

std::map<std::string, std::string> FilesOf(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    FuzzCheck(entry.is_regular_file(), "only files lie beside the configuration file");
    std::string bytes(entry.file_size(), '\0');
    FILE* file = std::fopen(entry.path().c_str(), "rb");
    FuzzCheck(file != nullptr && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size(),
              "the scratch drive reads back");
    std::fclose(file);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

std::string Sibling(bool system_ini, int digit) {
  return (system_ini ? "System.$$" : "CONFIG.$$") + std::to_string(digit);
}

// The scan of a file already on the drive: the edit it would still need.
std::optional<ConfigEdit> EditStillNeeded(const std::string& bytes, ConfigKind kind, uint16_t required) {
  DosFile file = MemoryFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  TextLineReader reader(file);
  ConfigScanner scanner(kind);
  std::string line;
  while (reader.ReadLine(line) == TextLineReader::kLine) scanner.Line(line);
  return DecideConfigEdit(kind, scanner.result(), required);
}

}  // namespace

int FuzzConfigRewrite(const uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool system_ini = data[0] & 1;
  const bool file_there = !(data[0] & 2);
  uint16_t required = static_cast<uint16_t>(data[1] | data[2] << 8);
  const unsigned taken = data[3] | data[4] << 8;
  const std::string config(reinterpret_cast<const char*>(data + 5), size - 5);
  const std::string name = system_ini ? "SYSTEM.INI" : "CONFIG.SYS";

  std::error_code ignored;
  fs::remove_all(DriveC(), ignored);
  fs::create_directories(DriveC());
  if (file_there) WriteScratchFile(DriveC() / name, data + 5, size - 5);
  int free_names = 0;
  for (int digit = 0; digit <= 9; ++digit) {
    if (!(taken & (1u << digit))) {
      ++free_names;
      continue;
    }
    std::string own = "the user's own " + std::to_string(digit);
    WriteScratchFile(DriveC() / Sibling(system_ini, digit), reinterpret_cast<const uint8_t*>(own.data()),
                     own.size());
  }
  const std::map<std::string, std::string> before = FilesOf(DriveC());

  DriveMap drives;
  drives.Map('C', DriveC());
  DosServices dos(std::move(drives));
  Messages messages;
  AnswerYes prompts;
  setenv("COMSPEC", "C:\\COMMAND.COM", 1);
  const uint8_t platform = system_ini ? kPlatformDos8 : kPlatformOtherDos;
  RaiseFilesSetting(SystemChange{dos, messages, &prompts}, platform, required);

  std::map<std::string, std::string> after = FilesOf(DriveC());
  for (const auto& [file, bytes] : before) {
    if (file == name) continue;
    FuzzCheck(after.count(file) && after[file] == bytes, "the user's files of the sibling names stay as they were");
  }
  const ConfigKind kind = system_ini ? ConfigKind::kSystemIni : ConfigKind::kConfigSys;
  // A missing file that could not be made (no free name) stays missing.
  const bool changed = file_there ? after[name] != config : after.count(name) > 0;
  const bool needed = !file_there || EditStillNeeded(config, kind, required).has_value();
  FuzzCheck(!changed || needed, "a file that allows enough is left alone");
  if (!changed && needed) {
    FuzzCheck(free_names < (file_there ? 2 : 1), "the file stays as it was only when no names are free");
    if (!file_there) after.erase(name);  // read as empty above
    FuzzCheck(after == before, "a file left as it was leaves nothing beside it");
    return 0;
  }
  if (!needed) {
    FuzzCheck(after == before, "nothing is written for a file that allows enough");
    return 0;
  }
  // A key line appended at the end may land after another section, where a scan no longer
  // looks (CONFIG.SYS without [MENU]: the line goes to the end, as the installer always did).
  std::optional<ConfigEdit> edit = file_there ? EditStillNeeded(config, kind, required) : std::nullopt;
  const bool appended = edit && edit->replace_line == 0 && edit->insert_after == 0 && !edit->add_header;
  if (required <= 32767 && !appended) {
    FuzzCheck(!EditStillNeeded(after[name], kind, required), "the changed file allows enough");
  }
  std::size_t backups = 0;
  for (const auto& [file, bytes] : after) {
    if (before.count(file) || file == name) continue;
    FuzzCheck(file_there && bytes == config, "the one new file beside it is the old file, whole");
    ++backups;
  }
  FuzzCheck(backups == (file_there ? 1u : 0u), "an old file is kept under one backup name");
  return 0;
}

}  // namespace korvant::fuzz
