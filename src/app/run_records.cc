/*
 * Connects an installation run to its records. RecordsEvents passes each engine event on to the
 * log and then the scenario, whichever are present, and RunRecordedInstallation hands it to
 * RunInstallation. With a log, the prompts are wrapped in LoggingPrompts, and SlotSwap puts the
 * wrapper into the caller's prompts slot for the length of the run. Code that reads the slot
 * therefore reaches the wrapper too, and the earlier pointer is restored when the call returns or
 * throws.
 */
#include "app/run_records.h"

#include "install_log/logging_prompts.h"

namespace korvant {
namespace {

// Puts `replacement` in the slot for as long as it lives.
class SlotSwap {
 public:
  // Keeps the slot's earlier pointer before overwriting it; the destructor writes it back.
  SlotSwap(UserPrompts*& slot, UserPrompts* replacement) : slot_(slot), kept_(slot) { slot_ = replacement; }
  ~SlotSwap() { slot_ = kept_; }
  // Copying is deleted so that only one object restores the slot.
  SlotSwap(const SlotSwap&) = delete;
  SlotSwap& operator=(const SlotSwap&) = delete;

 private:
  UserPrompts*& slot_;
  UserPrompts* kept_;
};

// Tells every record that is kept.
class RecordsEvents : public InstallEvents {
 public:
  // An absent record gets no events; with neither record present, every event is dropped.
  explicit RecordsEvents(const RunRecords& records) {
    if (records.log != nullptr) listeners_.push_back(records.log);
    if (records.scenario != nullptr) listeners_.push_back(records.scenario);
  }
  void FileComing(const std::string& path) override {
    for (InstallEvents* listener : listeners_) listener->FileComing(path);
  }
  void FileWritten(const std::string& path, WrittenFile kind) override {
    for (InstallEvents* listener : listeners_) listener->FileWritten(path, kind);
  }
  void DirectoryMade(const std::string& path) override {
    for (InstallEvents* listener : listeners_) listener->DirectoryMade(path);
  }
  void ConfigChanged(const ConfigChange& change) override {
    for (InstallEvents* listener : listeners_) listener->ConfigChanged(change);
  }
  void ProgramRun(const ProgramOutcome& program) override {
    for (InstallEvents* listener : listeners_) listener->ProgramRun(program);
  }
  void BlockDone(const BlockOutcome& block) override {
    for (InstallEvents* listener : listeners_) listener->BlockDone(block);
  }

 private:
  std::vector<InstallEvents*> listeners_;
};

}  // namespace

// Stops at the first missing number: with volumes 1 and 2 present and 3 missing, two paths are
// returned and volume 4 is not looked for. The loop bound of 255 keeps the number within uint8_t.
std::vector<std::string> PackageVolumes(DosServices& dos, VolumeNaming naming) {
  std::vector<std::string> volumes;
  for (unsigned number = 1; number <= 255; ++number) {
    naming.volume_no = static_cast<uint8_t>(number);
    std::string path = VolumePath(naming);
    if (!dos.GetAttributes(path)) break;
    volumes.push_back(path);
    // Called once, after the first volume is found and before the naming builds the path of volume
    // 2.
    if (number == 1) LeaveFirstVolume(naming);
  }
  return volumes;
}

void StartLog(const RunRecords& records, DosServices& dos, const VolumeNaming& first_volume) {
  if (records.log != nullptr) records.log->Start(KORVANT_VERSION, PackageVolumes(dos, first_volume));
}

void EndLog(const RunRecords& records, const std::string& status, int exit_code) {
  if (records.log != nullptr) records.log->End(status, exit_code);
}

RunEnding RunRecordedInstallation(const InstallationParts& parts, UserPrompts*& slot, const RunRecords& records) {
  RecordsEvents events(records);
  // Without a log, the prompts go in unwrapped and the slot is left as it is.
  if (records.log == nullptr) {
    return RunInstallation(
        {parts.reader, parts.startup, parts.package, parts.messages, parts.run, parts.dos, parts.prompts, &events});
  }
  // Declared before the swap, so the swap is destroyed first and the slot is restored before the
  // wrapper it points to goes away.
  LoggingPrompts logging(parts.prompts, parts.messages, *records.log);
  SlotSwap swap(slot, &logging);
  return RunInstallation(
      {parts.reader, parts.startup, parts.package, parts.messages, parts.run, parts.dos, logging, &events});
}

}  // namespace korvant
