/*
 * Writes a first TOML manifest for a folder of product files. The folder's entries are listed in
 * name order and given DOS names; then one block is written for the loose files and one for each
 * folder, with host paths relative to the manifest's directory. StarterWriter holds the manifest
 * directory, the caller's error string and a count of written blocks. Entries names one
 * directory's entries, Renames walks a tree through Entries to collect the renamed ones, and Block
 * assembles one block's keys. StarterManifest keeps block names apart through a set.
 */
#include "pack/manifest/starter_manifest.h"
#include "dos/host_files.h"

#include <algorithm>
#include <set>
#include <vector>

#include "pack/manifest/dos_names.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTitleCapacity = 50;

// A TOML basic string.
std::string Quoted(std::string_view utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// An entry of the tree and the DOS name it gets.
struct Named {
  fs::path host;
  std::string relative;  // below the block's folder, names joined with "/"
  std::string dos_name;  // code page 852
  bool renamed = false;
  bool directory = false;
};

class StarterWriter {
 public:
  StarterWriter(const fs::path& manifest_dir, std::string& error) : manifest_dir_(manifest_dir), error_(error) {}

  // The entries of `dir` in name order with their DOS names: host names that are DOS names
  // keep them, the others get one that none of the kept ones has.
  std::optional<std::vector<Named>> Entries(const fs::path& dir, const std::string& relative) {
    std::vector<fs::directory_entry> found;
    std::error_code list_error;
    // With an error code, the iterator ends at once when listing fails, so the loop is left and
    // list_error is checked after it.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, list_error)) found.push_back(entry);
    if (list_error) return Fail(Utf8Of(dir) + " cannot be listed: " + list_error.message());
    // Directory entries compare by path, so names are ordered bytewise; this order decides which
    // of two clashing names keeps its own.
    std::sort(found.begin(), found.end());
    std::vector<Named> entries;
    for (const fs::directory_entry& entry : found) {
      std::string host_name = Utf8Of(entry.path().filename());
      if (!Utf8Valid(host_name)) {
        return Fail(Utf8Of(entry.path()) + " is a name that is not UTF-8; a manifest cannot name it");
      }
      // The DOS name starts empty; the passes below fill it, and an empty one marks an entry not
      // yet named.
      entries.push_back({entry.path(), relative.empty() ? host_name : relative + "/" + host_name, "", false,
                         entry.is_directory()});
    }
    std::set<std::string> taken;
    // In the first pass, each name that converts to code page 852, is a DOS name and is not yet
    // taken (compared in upper case) keeps it. In the second pass, the rest get a suggested name
    // that avoids every taken one. Running the keepers first means a suggestion can never take a
    // name a later entry would have kept. Of two host names that differ only in case and both
    // pass, the first in sort order keeps it and the second is renamed.
    for (bool keeping : {true, false}) {
      for (Named& entry : entries) {
        std::optional<std::string> as_is = Utf8ToCp852(Utf8Of(entry.host.filename()));
        bool keeps = as_is && IsDosFileName(*as_is) && !taken.count(UpperCase(*as_is));
        if (keeping != keeps || !entry.dos_name.empty()) continue;
        entry.dos_name = keeping ? *as_is : SuggestDosName(Utf8Of(entry.host.filename()), taken);
        entry.renamed = !keeping;
        taken.insert(UpperCase(entry.dos_name));
      }
    }
    return entries;
  }

  // The renaming entries of a block's tree, subdirectories included when asked.
  bool Renames(const fs::path& dir, const std::string& relative, bool subdirectories, std::string& out) {
    auto entries = Entries(dir, relative);
    if (!entries) return false;
    for (const Named& entry : *entries) {
      // In the loose-files block, folders are skipped whole, neither listed nor descended into.
      if (entry.directory && !subdirectories) continue;
      if (entry.renamed) {
        out += entry.directory ? "[[block.directory]]\n" : "[[block.file]]\n";
        out += "path = " + Quoted(entry.relative) + "\n";
        out += "dos_name = " + Quoted(Cp852ToUtf8(entry.dos_name)) + "\n";
      }
      // A folder's own rename entry comes before those of its contents, whose relative paths start
      // with its own.
      if (entry.directory && !Renames(entry.host, entry.relative, true, out)) return false;
    }
    return true;
  }

  std::string Block(const std::string& title, const std::string& name, const std::string& target_dir,
                    const fs::path& files, bool subdirectories, const std::string& renames) {
    // The keys are explained once, at the first block.
    auto explain = [this](const char* comment) { return blocks_written_ == 0 ? std::string(comment) : std::string(); };
    std::string text = "\n[[block]]\n";
    text += explain("# What the user sees in the overview, the dialogs and the progress window.\n");
    text += "title = " + Quoted(title) + "\n";
    text += explain("# The name by which conditions of other blocks and scenario files refer to the block.\n");
    text += "name = " + Quoted(Cp852ToUtf8(name)) + "\n";
    text += explain("# Where the block's files go; the user can change it.\n");
    text += "target_dir = " + Quoted(Cp852ToUtf8(target_dir)) + "\n";
    text += explain("# The room the block needs, counted from its files.\n");
    text += "required_space = \"auto\"\n";
    text += explain("# The host folder whose files the block packs.\n");
    text += "files = " + Quoted(HostPath(files)) + "\n";
    // This counter rises only after the files key, so the subdirectories line and the renames are
    // written in every block, not only the first.
    ++blocks_written_;
    if (!subdirectories) text += "# Its folders are blocks of their own.\nsubdirectories = false\n";
    if (!renames.empty()) {
      text += "\n# Host names that are no DOS names (8 + 3 characters) and the names they get.\n" + renames;
    }
    return text;
  }

  std::string HostPath(const fs::path& path) const {
    std::error_code ec;
    fs::path relative = fs::relative(path, manifest_dir_, ec);
    // An empty result means no relative path exists (paths on different roots, say), so the
    // absolute path is written instead. generic_string gives forward slashes.
    if (ec || relative.empty()) relative = fs::absolute(path, ec);
    return relative.generic_string();
  }

 private:
  std::nullopt_t Fail(const std::string& message) {
    error_ = message;
    return std::nullopt;
  }
  static bool Utf8Valid(const std::string& text);

  fs::path manifest_dir_;
  std::string& error_;
  int blocks_written_ = 0;
};

bool StarterWriter::Utf8Valid(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (!DecodeUtf8(text, pos)) return false;
  }
  return true;
}

// The block's title: the folder's name as far as code page 852 and the title's 50
// characters take it.
std::string Title(const std::string& host_name, const std::string& dos_name) {
  // A name that code page 852 cannot hold falls back to the folder's DOS name. Otherwise it is cut
  // to 50 bytes, which in this single-byte code page are 50 characters, and turned back into UTF-8
  // for the manifest.
  std::optional<std::string> title = Utf8ToCp852(host_name);
  if (!title) return Cp852ToUtf8(dos_name);
  if (title->size() > kTitleCapacity) title->resize(kTitleCapacity);
  return Cp852ToUtf8(*title);
}

// The block name: the DOS name without its extension.
std::string BlockName(const std::string& dos_name) { return dos_name.substr(0, dos_name.find('.')); }

}  // namespace

std::optional<std::string> StarterManifest(const fs::path& root, const fs::path& manifest_dir, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    error = Utf8Of(root) + " is no directory";
    return std::nullopt;
  }
  StarterWriter writer(manifest_dir, error);
  auto entries = writer.Entries(root, "");
  if (!entries) return std::nullopt;
  // lexically_normal keeps a trailing separator, leaving an empty file name ("/data/game/" stays
  // so); then the name comes from the parent path, "game".
  fs::path absolute_root = fs::absolute(root, ec).lexically_normal();
  std::string product_name = absolute_root.has_filename() ? Utf8Of(absolute_root.filename())
                                                          : Utf8Of(absolute_root.parent_path().filename());
  if (product_name.empty()) product_name = "PRODUCT";
  // Block names are unique: conditions and scenario files name blocks by them.
  std::set<std::string> block_names;
  auto unique_block_name = [&block_names](const std::string& dos_name) {
    std::string name = BlockName(SuggestDosName(Cp852ToUtf8(BlockName(dos_name)), block_names));
    block_names.insert(UpperCase(name));
    return name;
  };
  // The product directory is suggested against no other names; it heads every block's target
  // directory under C:\.
  std::string product_dir = BlockName(SuggestDosName(product_name, {}));
  std::string text =
      "# A first manifest for the product in " + writer.HostPath(root) + ", written by korvant-pack init.\n"
      "# Build it with:  korvant-pack build MANIFEST --output DIR\n"
      "# korvant-pack(1) describes every key; the ones below are those a supplier changes first.\n"
      "\n[package]\n"
      "# The first volume's file; the installer is shipped beside it.\n"
      "name = \"SETUP1.PAK\"\n"
      "version = \"3.10\"\n"
      "# A block catalogue: the installation starts with an overview of the blocks.\n"
      "catalogue = true\n"
      "# Volumes of at most this many bytes, one per diskette:\n"
      "# volume_size = 1457664\n"
      "# The texts of the installer in English instead of Czech:\n"
      "# language = \"english\"\n";

  // The folders keep their own names; the loose files' block takes a free one.
  std::vector<std::string> folder_block_names;
  for (const Named& entry : *entries) {
    if (entry.directory) folder_block_names.push_back(unique_block_name(entry.dos_name));
  }
  // The loose-files block is written only when the root holds at least one entry that is not a
  // folder.
  if (std::any_of(entries->begin(), entries->end(), [](const Named& e) { return !e.directory; })) {
    std::string renames;
    if (!writer.Renames(root, "", false, renames)) return std::nullopt;
    text += writer.Block(Title(product_name, product_dir), unique_block_name(product_dir), "C:\\" + product_dir, root,
                         false, renames);
  }
  // The folder names were made in the order of the folder entries, so this iterator moves in step
  // with the second walk over them.
  auto block_name = folder_block_names.begin();
  for (const Named& entry : *entries) {
    if (!entry.directory) continue;
    std::string renames;
    // Each folder's renames start from an empty relative path, because its paths are taken below
    // its own files key; its target is the product directory plus the folder's DOS name, e.g.
    // C:\GAME\DATA.
    if (!writer.Renames(entry.host, "", true, renames)) return std::nullopt;
    text += writer.Block(Title(Utf8Of(entry.host.filename()), entry.dos_name), *block_name++,
                         "C:\\" + product_dir + "\\" + entry.dos_name, entry.host, true, renames);
  }
  // This is checked last because an empty root writes no block; a root holding only empty folders
  // still passes.
  if (entries->empty()) {
    error = Utf8Of(root) + " holds no files";
    return std::nullopt;
  }
  return text;
}

}  // namespace korvant
