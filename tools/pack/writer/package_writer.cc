/*
 * Turns a package model into files in a directory. WritePackage checks the package name, builds
 * the image and lets PlanVolumes choose where the volumes end. It then writes each volume as a
 * slice of the image, the catalogue when asked for, and the message catalogue when it is not
 * empty. Last, it copies the extra files. It stops at the first failure and leaves the files
 * already written in place; `written` lists those.
 */
#include "pack/writer/package_writer.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "pack/writer/catalogue_builder.h"
#include "pack/writer/message_catalogue_file.h"
#include "pack/writer/package_image.h"
#include "pack/writer/volume_plan.h"
#include "package/volume_path.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

// "SETUP1.PAK" passes: it has one dot, no path or wildcard characters, its name plus the dotted
// extension rebuilds the whole string and its extension has 3 characters. "A.B.C" and "DIR\X.PAK"
// fail.
bool IsPlainDosName(const std::string& name) {
  PathParts parts = SplitPath(name);
  return !name.empty() && parts.directory.empty() && !parts.name.empty() &&
         std::count(name.begin(), name.end(), '.') <= 1 &&
         name.find_first_of("\\/:*?") == std::string::npos &&
         parts.name.size() + ExtWithDot(parts.extension).size() == name.size() && parts.extension.size() <= 3;
}

}  // namespace

bool WritePackageFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check means a failure while flushing the last bytes is also reported.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::vector<std::string> VolumeFileNames(const std::string& first_volume, int count) {
  // Callers get no names back at all for a name that is not plain.
  if (!IsPlainDosName(first_volume)) return {};
  PathParts parts = SplitPath(first_volume);
  VolumeNaming naming{"", parts.name, parts.extension, 1};
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) {
    // LeaveFirstVolume is applied once, before volume 2, and stays in effect for every later
    // volume.
    if (k == 2) LeaveFirstVolume(naming);
    naming.volume_no = static_cast<uint8_t>(k);
    // Names are built in CP852 and converted to UTF-8 for the host file system.
    names.push_back(Cp852ToUtf8(VolumePath(naming)));
  }
  return names;
}

std::string CatalogueFileName(const std::string& first_volume) {
  return Cp852ToUtf8(SplitPath(first_volume).name) + ".CTX";
}

bool WritePackage(const PackageModel& model, const std::filesystem::path& directory, std::string& error,
                  std::vector<std::filesystem::path>* written, PackObserver* observer,
                  const CompressionOptions& compression) {
  if (!IsPlainDosName(model.file_name)) {
    error = "the package name " + Cp852ToUtf8(model.file_name) + " is no DOS file name (8 + 3 characters)";
    return false;
  }
  PackageImage image;
  std::vector<int64_t> ends;
  if (!BuildPackageImage(model, image, error, observer, compression) ||
      !PlanVolumes(image, model.volume_size, ends, error)) {
    return false;
  }

  // The volumes are written straight from the image, not copied out of it.
  std::vector<std::pair<std::filesystem::path, std::string_view>> files;
  // WritePackage has already checked the name, so there is one name for each volume end.
  std::vector<std::string> names = VolumeFileNames(model.file_name, static_cast<int>(ends.size()));
  int64_t start = 0;
  for (std::size_t k = 0; k < ends.size(); ++k) {
    // Volume k is the bytes from the previous end up to ends[k]. The views point into image.bytes,
    // which lives until every file is written.
    files.emplace_back(directory / names[k], std::string_view(image.bytes).substr(static_cast<std::size_t>(start),
                                                                                  static_cast<std::size_t>(ends[k] - start)));
    start = ends[k];
  }
  // Declared outside the branch so that the view stored in `files` stays valid through the write
  // loop.
  std::string catalogue;
  if (model.write_catalogue) {
    if (!BuildCatalogue(model, image, ends, catalogue, error)) return false;
    files.emplace_back(directory / CatalogueFileName(model.file_name), catalogue);
  }
  const std::string messages = BuildMessageCatalogue(model);
  if (!messages.empty()) files.emplace_back(directory / kMessageCatalogueName, messages);
  for (const auto& [path, bytes] : files) {
    if (!WritePackageFile(path, bytes, error)) return false;
    if (written) written->push_back(path);
  }
  for (const std::filesystem::path& extra : model.extra_files) {
    std::error_code copy_error;
    std::filesystem::path target = directory / extra.filename();
    // Extra files keep their bare names and replace any file of that name in the directory.
    std::filesystem::copy_file(extra, target, std::filesystem::copy_options::overwrite_existing, copy_error);
    if (copy_error) {
      error = "cannot copy " + extra.string() + ": " + copy_error.message();
      return false;
    }
    if (written) written->push_back(target);
  }
  return true;
}

}  // namespace korvant
