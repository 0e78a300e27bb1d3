#pragma once
// What the unpacking of a block shows while it runs and how it learns that the user wants
// to stop. The unpacking loop of the engine (BlockUnpacker::RunToEnd) calls it: Begin once,
// then the texts and the abort check while the steps run; the display closes when it goes.
// The progress dialog implements it on the screen, the packer's extract command and the
// benchmarks in their own way; without any display the steps run unseen and are never
// stopped. It lives beside the prompts, which open it. Every text is complete when it
// arrives (code page 852, already cut to what its place holds).

#include <string>

namespace korvant {

class UnpackDisplay {
 public:
  virtual ~UnpackDisplay() = default;
  // Called once before the first step: returns when the display is up and the user has had
  // his say. False when the user cancelled before anything was done (the unpacking then ends
  // as stopped, with nothing of the block written); true to begin the steps.
  virtual bool Begin() { return true; }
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
  // The block's data has been unpacked to its end (not called when the unpacking stops).
  virtual void BlockEnded() {}
};

}  // namespace korvant
