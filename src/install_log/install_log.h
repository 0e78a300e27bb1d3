#pragma once
// The install log (korvant --log=FILE): one JSON object per line, appended to FILE and
// handed to the operating system as each action completes, so that a run killed halfway
// still leaves the record of everything it finished. Files are recorded with their size,
// attributes, time stamp and the SHA-256 of their final content, which the uninstall checks
// before it deletes anything.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dos/dos_services.h"
#include "integrity/sha256.h"
#include "startup/install_events.h"

namespace korvant {


class InstallLog : public InstallEvents {
 public:
  // Opens FILE for appending; nullptr (with the reason in `error`) when it cannot be opened.
  // `arguments` (the command line after the program, as given) go into the start record.
  static std::unique_ptr<InstallLog> Open(const std::string& file, DosServices& dos,
                                          std::vector<std::string> arguments, std::string& error);
  ~InstallLog() override;
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  // The start record: the version, the time, the arguments, the package's volume files
  // (DOS paths) and the drives.
  void Start(const std::string& version, const std::vector<std::string>& package_volumes);
  // A message shown with `answer` (a command name such as "ok"); `number` 0 when unknown.
  void MessageShown(uint16_t number, const std::string& title, const std::string& text, const std::string& answer);
  // The end record, once: "installed", "not-installed", a named error or "runtime-error".
  // Never throws: it is written on the way out of a run that failed.
  void End(const std::string& status, int exit_code);
  bool ended() const { return ended_; }

  void FileComing(const std::string& path) override;
  void FileWritten(const std::string& path, WrittenFile kind) override;
  void DirectoryMade(const std::string& path) override;
  void ConfigChanged(const ConfigChange& change) override;
  void ProgramRun(const ProgramOutcome& program) override;
  void BlockDone(const BlockOutcome& block) override;

 private:
  InstallLog(HostHandle handle, DosServices& dos, std::vector<std::string> arguments)
      : handle_(handle), dos_(dos), arguments_(std::move(arguments)) {}
  // Writes the record as one line at once; a log that cannot be written is the run-time
  // error of a failed write, since the record is what the user asked for.
  void Write(const nlohmann::json& record);
  // `record` with the path and the host path it stands for.
  nlohmann::json PathRecord(const char* type, const std::string& path);
  // Adds size, SHA-256, attributes and time stamp of the file as it is now.
  void AddContent(nlohmann::json& record, const std::string& path);

  HostHandle handle_;
  DosServices& dos_;
  std::vector<std::string> arguments_;
  Sha256Hasher hasher_;
  std::vector<uint8_t> piece_;  // what is hashed, read a piece at a time
  std::map<std::string, bool> existed_;  // DOS path (upper case) -> a file stood there before
  bool ended_ = false;
};

// The current time as "2026-12-14T10:41:06Z".
std::string UtcTimeText();
// A DOS packed date and time as "2024-05-01T12:00:00" (local time, as DOS keeps it).
std::string DosTimeText(uint32_t packed);

}  // namespace korvant
