/*
 * Gives the fuzz targets a package volume they can read. The input bytes are written to DATA1.PAK
 * in a per-process directory mapped as drive A. ScratchPackage opens that file and reads its
 * package header, head first and tail second. PlainPackageHeader and PlainBlockHeader build fixed
 * sound headers for a target to put in front of its input. ReadsWithNamedErrors turns run-time
 * errors 100, 103 and 203 into false and aborts on any other error.
 */
#include "fuzz/fuzz_package.h"

#include <cstdio>
#include <filesystem>

#include "dos/fatal_error.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {
namespace {

const std::filesystem::path& PackageDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = ScratchDir() / "package";
    std::filesystem::create_directories(made);
    return made;
  }();
  return dir;
}

DriveMap PackageDrive() {
  DriveMap drives;
  drives.Map('A', PackageDir());
  return drives;
}

}  // namespace

// Every ScratchPackage writes the same DATA1.PAK, so a second one replaces the file of the first.
ScratchPackage::ScratchPackage(const uint8_t* data, std::size_t size) : dos(PackageDrive()) {
  WriteScratchFile(PackageDir() / "DATA1.PAK", data, size);
  startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
  startup.package_open = OpenPackageVolume(startup, dos, VolumePath(startup.volume));
  FuzzCheck(startup.package_open, "the scratch package opens");
}

void ScratchPackage::ReadHeader() {
  // The reader consumes the volume in order, so the head must be read before the tail.
  ReadPackageHead(reader, package, messages.font_kind);
  ReadPackageHeadTail(reader, package, startup, startup.background_picture_length);
}

bool ReadsWithNamedErrors(const std::function<void()>& read) {
  try {
    read();
    return true;
  } catch (const FatalError& error) {
    const bool named = error.code() == kRtDiskRead || error.code() == kRtFileNotOpen || error.code() == kRtHeapOverflow;
    // Printing the report before the check aborts shows which unexpected error ended the run.
    if (!named) std::fprintf(stderr, "%s\n", error.Report().c_str());
    FuzzCheck(named, "a reader fails only with run-time error 100, 103 or 203");
    return false;
  }
}

// The 4-byte version is followed by zero fields, 37 bytes in all.
std::string PlainPackageHeader(bool older) {
  std::string header = older ? "3.00" : "3.10";
  header += std::string(4, '\0');         // OverallTotal
  header += '\0';                         // FontKind: none carried
  header += std::string(4, '\0');         // no picture
  header += '\0';                         // HelpName empty: the help blob follows
  header += std::string(2, '\0');         // an empty help blob
  header += std::string(2, '\0');         // HelpOptions, AutoStart
  header += std::string(19, '\0');        // reserved
  return header;
}

std::string PlainBlockHeader(const std::string& name) {
  // Prefixes a one-byte length, so "Block" becomes 5 followed by its five bytes.
  auto counted = [](const std::string& text) { return static_cast<char>(text.size()) + text; };
  std::string header = "\xFE \xFE ";
  header += std::string(4, '\0');         // BlockTotal
  header += counted("Block");             // BlockTitle
  header += counted("");                  // UpgradeText
  header += counted(name);                // BlockName
  // For name "B" this stores the length 4 and then "C:\B".
  header += counted("C:\\" + name);       // TargetDirSpec
  header += counted("");                  // BlockCondition
  header += counted("");                  // DirListFile
  header += counted("");                  // ExternalCommand
  header += counted("");                  // reserved
  header += std::string(2, '\0');         // FilesValue
  header += std::string(4, '\0');         // RequiredSpace
  header += std::string(3, '\0');         // BlockFlags, BlockFlags2, HelpOptions
  header += std::string(4 * 2, '\0');     // four absent name lists
  header += std::string(4 * 2, '\0');     // four empty raw texts
  header += std::string(2, '\0');         // no banner
  header += counted("");                  // HelpName empty: the help blob follows
  header += std::string(2, '\0');         // an empty help blob
  header += counted("");                  // no generated file
  return header;
}

}  // namespace korvant::fuzz
