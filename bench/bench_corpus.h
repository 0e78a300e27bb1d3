/*
 * Builds the two benchmark inputs once per process. BuildCorpus walks each root, keeps regular
 * files that are not symlinks and whose extension IsCompressed does not list, sorts them by path
 * and concatenates their bytes up to kCorpusSize. Corpus holds both corpora as function-local
 * statics, so its first call reads both from disk and later calls return the same vectors.
 */
#pragma once
// The benchmark corpora, made from files of this machine: "text" from /usr/share/doc and
// /usr/share/common-licenses, "binary" from /usr/bin, each up to 8 MiB.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvant::bench {

using Data = std::vector<uint8_t>;

// 8 << 20 is 8,388,608 bytes; a corpus is shorter only when the files found hold fewer bytes in
// all.
inline constexpr std::size_t kCorpusSize = 8 << 20;

// Compares the last extension exactly and case-sensitively: "a.tar.gz" is skipped, "A.GZ" is not.
inline bool IsCompressed(const std::filesystem::path& path) {
  static const char* kSkipped[] = {".gz", ".bz2", ".xz", ".zst", ".zip", ".png", ".jpg",
                                   ".gif", ".svgz", ".jar", ".lz"};
  std::string ext = path.extension().string();
  return std::find(std::begin(kSkipped), std::end(kSkipped), ext) != std::end(kSkipped);
}

// Regular files below the roots in name order, concatenated up to kCorpusSize bytes.
inline Data BuildCorpus(const std::vector<std::filesystem::path>& roots) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const fs::path& root : roots) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         it != end; it.increment(error)) {
      // An error ends the walk of this root only; the files already found stay, and the next root
      // is still walked.
      if (error) break;
      if (it->is_regular_file(error) && !it->is_symlink(error) && !IsCompressed(it->path())) {
        files.push_back(it->path());
      }
    }
  }
  // Sorting by full path keeps the corpus the same from run to run on one machine, whatever order
  // the directory walk gives.
  std::sort(files.begin(), files.end());
  Data corpus;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Takes only what still fits: with 8,388,000 bytes collected and a 1,000-byte file, 608 bytes
    // are taken and the loop stops. A file that cannot be read adds nothing.
    std::size_t take = std::min(bytes.size(), kCorpusSize - corpus.size());
    corpus.insert(corpus.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    if (corpus.size() == kCorpusSize) break;
  }
  return corpus;
}

// 0: text, 1: binary.
inline const Data& Corpus(int kind) {
  static const Data text = BuildCorpus({"/usr/share/doc", "/usr/share/common-licenses"});
  static const Data binary = BuildCorpus({"/usr/bin"});
  // Any kind other than 0 gives the binary corpus.
  return kind == 0 ? text : binary;
}

inline const char* CorpusName(int kind) { return kind == 0 ? "text" : "binary"; }

}  // namespace korvant::bench
