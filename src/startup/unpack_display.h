#pragma once
// What the unpacking of a block shows while it runs and how it learns that the user wants
// to stop. The engine owns this interface: the progress dialog implements it on the screen,
// the packer's extract command and the benchmarks implement it in their own way. Every text
// is complete when it arrives (code page 852, already cut to what its place holds).

#include <string>

namespace korvant {

class UnpackDisplay {
 public:
  virtual ~UnpackDisplay() = default;
  // The two files shown before the current one: two lines separated by CR.
  virtual void ShowHistory(const std::string& text) = 0;
  // The current file with its percentage, or the progress of an additional file.
  virtual void ShowFileLine(const std::string& text) = 0;
  // The block's bar: 49 cells and the percentage.
  virtual void ShowBlockBar(const std::string& text) = 0;
  // Takes the input that waits, one event at a time: true as soon as one of them asks to
  // stop the installation, false when none is left.
  virtual bool AbortRequested() = 0;
  // A file of the block has been written completely (`relative_name` below the target
  // directory, with its time stamp and attributes set).
  virtual void FileWritten(const std::string& /*relative_name*/) {}
};

}  // namespace korvant
