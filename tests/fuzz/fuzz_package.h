#pragma once
// A one-volume package in a scratch drive for the targets of the package readers: drive A:
// holds DATA1.PAK and nothing else, so a read beyond its end finds no next volume and the
// prompts (no screen) give the diskette up.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "dos/dos_services.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "startup/message_package_prompts.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"

namespace korvant::fuzz {

// The readers' pieces over the scratch drive, fresh for each input.
class ScratchPackage {
 public:
  // Writes the bytes as A:\DATA1.PAK and opens it as the first volume.
  ScratchPackage(const uint8_t* data, std::size_t size);
  ScratchPackage(const ScratchPackage&) = delete;
  ScratchPackage& operator=(const ScratchPackage&) = delete;

  // Reads the head and, when the format is known, the head's tail, as the start-up does.
  void ReadHeader();

  DosServices dos;
  StartupState startup;
  Messages messages;
  PackageHeader package;
  NoScreenPrompts no_screen;
  UserPrompts* prompts = &no_screen;
  MessagePackagePrompts package_prompts{messages, prompts};
  PackageReader reader{startup, dos, package_prompts};
};

// Runs `read`; a FatalError other than run-time error 100 (a read beyond the package's
// data), 103 (a read after the next volume was refused: its file is not open) or 203 ends
// the fuzzing. True when `read` returned.
bool ReadsWithNamedErrors(const std::function<void()>& read);

// The package header the block targets start from: version "3.10" (or "3.00" when `older`),
// no font, no picture, an empty help blob, ending where the first block starts.
std::string PlainPackageHeader(bool older);

// A block header for a "3.10" package: block name `name`, target C:\`name`, no lists, no
// texts, no help and no generated file; its command stream follows.
std::string PlainBlockHeader(const std::string& name);

}  // namespace korvant::fuzz
