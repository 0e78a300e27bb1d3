#pragma once
// The open package: how its volumes are named and the volume file being read.

#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "integrity/checksum_file.h"
#include "integrity/minisign_format.h"
#include "package/volume_path.h"
#include "text/counted_string.h"

namespace korvant {

// The checksum file beside the first volume, once it was found sound: every volume and
// companion file is then checked against it before anything is read from it.
struct PackageChecksums {
  std::string file_name;  // as the host spells it, for the run-time error's line
  ChecksumList list;
};

struct PackageSource {
  VolumeNaming volume;  // ProgramDir, PackageBaseName, PackageExt, VolumeNo
  bool package_open = false;  // PackageOpen
  DosFile package_file;       // PackageFile, opened read-only
  // The key whose signature of the checksum file the user requires (--trusted-key).
  std::optional<MinisignPublicKey> trusted_key;
  std::optional<PackageChecksums> checksums;  // in force
  // How many items of a block are decoded at once (--jobs): 1 on the reading thread alone,
  // more with decoders on threads of their own beside it.
  int unpack_jobs = 1;
};

// Opens the file read-only as the package file; true when DOS reported no error.
bool OpenPackageVolume(PackageSource& source, DosServices& dos, std::string_view path);

// The help of the package: a file name beside the program or a text carried in the package.
struct PackageHelp {
  std::string help_text;        // HelpText (16-bit size)
  CountedString<79> help_name;  // HelpName
};

}  // namespace korvant
