#pragma once
// The package reader: what every function that reads the package takes.

#include "dos/dos_services.h"
#include "package/package_prompts.h"
#include "package/package_source.h"

namespace korvant {

// The package as its readers see it: the open volume, the DOS services that open the next
// one and the prompts that ask for its diskette.
struct PackageReader {
  PackageSource& source;
  DosServices& dos;
  PackagePrompts& prompts;
};

}  // namespace korvant
