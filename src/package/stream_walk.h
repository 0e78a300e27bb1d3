#pragma once
// The one walk over a block's command stream: it reads the commands one at a time, keeps
// the current subdirectory and says how the stream ends. What becomes of each subdirectory
// and file is its visitor's: the unpacking makes them, the skip over a block steps over
// them, the packer's list and verify report them.

#include <cstdint>
#include <string>
#include <utility>

#include "package/command_stream.h"

namespace korvant {

class StreamVisitor {
 public:
  virtual ~StreamVisitor() = default;
  // FE 'S' with its name as stored; `subdir` is the current subdirectory after it. False
  // stops the walk.
  virtual bool EnterSubdir(const std::string& /*name*/, const std::string& /*subdir*/) { return true; }
  // FE 'N'; `subdir` is the current subdirectory after it.
  virtual void LeaveSubdir(const std::string& /*subdir*/) {}
  // FE 'F' with its record; the file's item follows, which the visitor reads or steps over
  // before the next step. False stops the walk.
  virtual bool File(const FileRecord& record, const std::string& subdir) = 0;
};

enum class StreamStep : uint8_t {
  kGoOn,        // a command was carried out; the next one follows
  kBlockEnd,    // FE 'E': another block follows
  kPackageEnd,  // the open volume ended between two commands: the package is complete
  kDamaged,     // two bytes that are no command (command() holds them)
  kStopped,     // the visitor stopped the walk
};

class StreamWalk {
 public:
  StreamWalk(PackageSource& source, StreamVisitor& visitor) : source_(source), visitor_(visitor) {}

  // Reads the next command and hands it to the visitor.
  StreamStep Step();
  // Hands the visitor a command that was read before (the file's item follows in memory or
  // in the package, as the visitor knows).
  StreamStep Carry(BlockCommand command);
  // Steps until the stream ends or the visitor stops it.
  StreamStep Run();

  const std::string& subdir() const { return subdir_; }
  // The last command read.
  const BlockCommand& command() const { return command_; }

 private:
  PackageSource& source_;
  StreamVisitor& visitor_;
  std::string subdir_;
  BlockCommand command_;
};

}  // namespace korvant
