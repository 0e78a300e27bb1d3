#pragma once
// What the package readers ask of the user and tell the user while they read: the diskette
// of the next volume and the troubles of a damaged package. The layer that holds the
// messages and the dialogs implements it.

#include <cstdint>
#include <string>

#include "package/integrity_failure.h"

namespace korvant {

class PackagePrompts {
 public:
  virtual ~PackagePrompts() = default;

  // Asks for the diskette of volume `volume_no` once; the user can only confirm.
  virtual void AskForDiskette(uint8_t volume_no) = 0;
  // Tells that the diskette of volume `volume_no` is still not there; true when the user
  // wants to try again, false when the user gives up.
  virtual bool RetryDiskette(uint8_t volume_no) = 0;
  // The notice shown while the data of a skipped block is walked over, until hidden.
  virtual void ShowWaitNotice() = 0;
  virtual void HideWaitNotice() = 0;
  // Tells that the command stream of a skipped block is damaged.
  virtual void ReportDamagedStream() = 0;
  // Tells that a block header does not begin with the block mark.
  virtual void ReportWrongBlockMark() = 0;
  // Tells that the file at the DOS path `path` may not be used, and why; the installation
  // ends after it.
  virtual void ReportIntegrityProblem(IntegrityProblem problem, const std::string& path) = 0;
};

// Prompts for a reader that has no user: every diskette is refused, nothing is shown.
class SilentPackagePrompts : public PackagePrompts {
 public:
  void AskForDiskette(uint8_t) override {}
  bool RetryDiskette(uint8_t) override { return false; }
  void ShowWaitNotice() override {}
  void HideWaitNotice() override {}
  void ReportDamagedStream() override {}
  void ReportWrongBlockMark() override {}
  void ReportIntegrityProblem(IntegrityProblem, const std::string&) override {}
};

}  // namespace korvant
