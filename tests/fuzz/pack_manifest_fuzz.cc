// The packer's manifest reader: any manifest gives a package model or problems that each
// name the manifest, never a crash or a hang.
//
// The manifest lies in a scratch folder beside a few files it may name (a file tree, a
// font, a picture, texts, patch bytes). A manifest that names an absolute path or one with
// ".." could walk the host's whole file system, which is the supplier's right but no test
// of the reader: such inputs are passed over.

#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "pack/manifest/manifest.h"
#include "pack/manifest/package_model.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  WriteScratchFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The files the seeds name.
const fs::path& ManifestDir() {
  static const fs::path dir = [] {
    fs::path made = ScratchDir() / "manifest";
    Put(made / "tree" / "README.TXT", "Read me.\r\n");
    Put(made / "tree" / "PROGRAM.EXE", std::string(300, 'P'));
    Put(made / "tree" / "DATA" / "CISLA.DAT", "0123456789");
    Put(made / "FONT.BIN", std::string(3584, '\x18'));
    Put(made / "PICTURE.BIN", std::string(kBackgroundPictureSize, '\xB0'));
    Put(made / "BACK.TXT", "Korvant\n");
    Put(made / "HELP.TXT", "Help text\nwith two lines\n");
    Put(made / "PATCH.BIN", "PATCH");
    Put(made / "MSG.TXT", "001 Message\r\n");
    return made;
  }();
  return dir;
}

// Whether a string anywhere in the document could name a path outside the scratch folder.
bool NamesOutside(const toml::node& node) {
  if (const auto* text = node.as_string()) {
    std::string_view value = text->get();
    return value.starts_with('/') || value.find("..") != std::string_view::npos;
  }
  if (const auto* table = node.as_table()) {
    for (const auto& [key, child] : *table) {
      if (NamesOutside(child)) return true;
    }
  }
  if (const auto* array = node.as_array()) {
    for (const toml::node& child : *array) {
      if (NamesOutside(child)) return true;
    }
  }
  return false;
}

}  // namespace

int FuzzPackManifest(const uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (NamesOutside(toml::parse(text))) return 0;
  } catch (const toml::parse_error&) {
    // The reader reports it as a problem.
  }
  const fs::path path = ManifestDir() / "fuzz.toml";
  WriteScratchFile(path, data, size);
  PackageModel model;
  std::vector<std::string> problems;
  bool ok = ReadManifest(path, model, problems);
  FuzzCheck(ok == problems.empty(), "a manifest is read exactly when it has no problems");
  for (const std::string& problem : problems) {
    FuzzCheck(problem.starts_with(path.string() + ":"), "a problem names the manifest");
  }
  if (ok) FuzzCheck(!model.blocks.empty(), "a package has a block");
  return 0;
}

}  // namespace korvant::fuzz
