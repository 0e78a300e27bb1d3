#pragma once
// The unpacking of a block as an unattended run shows it: one line when the block is done
// ("DOKUM: 100 % (12 files, 1.2 MB)") and, on a terminal, its percentage while it runs.

#include <cstdint>
#include <string>

#include "dos/dos_services.h"
#include "startup/unpack_display.h"
#include "unattended/report_lines.h"

namespace korvant {

class BlockProgressLine : public UnpackDisplay {
 public:
  // `block_title` and `target_dir` in code page 852; the written files are found below
  // `target_dir` through `dos`.
  BlockProgressLine(const std::string& block_title, std::string target_dir, DosServices& dos, ReportLines& lines);
  // Writes the block's line: stopped blocks keep the percentage they reached.
  ~BlockProgressLine() override;
  BlockProgressLine(const BlockProgressLine&) = delete;
  BlockProgressLine& operator=(const BlockProgressLine&) = delete;

  void ShowHistory(const std::string&) override {}
  void ShowFileLine(const std::string&) override {}
  // The bar's text ends with the percentage.
  void ShowBlockBar(const std::string& text) override;
  bool AbortRequested() override { return false; }
  void FileWritten(const std::string& relative_name) override;
  void BlockEnded() override;

 private:
  std::string Headline() const;

  std::string title_;  // UTF-8
  std::string target_dir_;
  DosServices& dos_;
  ReportLines& lines_;
  int percent_ = 0;
  int files_ = 0;
  int64_t bytes_ = 0;
};

// "12 files, 1.2 MB", "1 file, 3 KB", "2 files, 120 bytes".
std::string FilesAndSize(int files, int64_t bytes);

}  // namespace korvant
