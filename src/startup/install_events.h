#pragma once
// What an installation does to the user's system, told as each action completes, so that a
// record can be kept beside the run (the install log of korvant --log). The engine and the
// system changes tell it; by default nobody listens. Paths are DOS paths (code page 852).

#include <string>

namespace korvant {

// What kind of file was written.
enum class WrittenFile {
  kPackage,     // unpacked from the package (patched and stamped)
  kAdditional,  // an additional file copied from beside the package
  kGenerated,   // the block's generated file
  kList,        // the list of the blocks' directories
};

// A block as the run left it.
struct BlockOutcome {
  std::string name;        // BlockName
  std::string target_dir;  // TargetDir
  bool installed = false;
  std::string why;  // why it was not installed ("condition", "scenario", "not-selected", ...)
};

// The external program at the end of the installation.
struct ProgramOutcome {
  std::string program;
  std::string parameters;
  int error = 0;         // the DOS error of starting it; 0 when it ran
  int exit_status = -1;  // its own status once it ran (128 + a signal), else -1
};

// A change of the configuration file.
struct ConfigChange {
  std::string path;
  std::string backup;       // where the earlier file went; empty when it was created
  std::string line_before;  // the line replaced; empty when the line was added
  std::string line_after;   // the line the file has now
};

class InstallEvents {
 public:
  virtual ~InstallEvents() = default;
  // A file is about to be created in `path` (or to replace what is there).
  virtual void FileComing(const std::string& /*path*/) {}
  // The file is complete: written, patched, stamped, its attributes set.
  virtual void FileWritten(const std::string& /*path*/, WrittenFile /*kind*/) {}
  virtual void DirectoryMade(const std::string& /*path*/) {}
  virtual void ConfigChanged(const ConfigChange& /*change*/) {}
  // The external program ended, or could not be started.
  virtual void ProgramRun(const ProgramOutcome& /*program*/) {}
  virtual void BlockDone(const BlockOutcome& /*block*/) {}
};

// The listener in force when nobody keeps a record.
inline InstallEvents& NoInstallEvents() {
  static InstallEvents nobody;
  return nobody;
}

}  // namespace korvant
