// korvant-pack: the supplier's tool that builds package volumes and the block catalogue from
// a manifest, and lists, verifies and extracts packages.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "pack/manifest.h"
#include "pack/pack_extract.h"
#include "pack/pack_list.h"
#include "pack/pack_verify.h"
#include "pack/package_writer.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Exit codes: 1 when the manifest cannot be read or the package cannot be written, 2 for a command
// line the tool does not accept; success returns 0.
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

// Prints the usage text to stderr and returns kExitUsage, so every argument check can end with
// `return Usage();`.
int Usage() {
  std::fprintf(stderr,
               "usage: korvant-pack build MANIFEST [--output DIR] [--fast] [-j N]\n"
               "       korvant-pack list PACKAGE\n"
               "       korvant-pack verify PACKAGE\n"
               "       korvant-pack extract PACKAGE DIR\n"
               "  build    writes the package volumes, the block catalogue and the extra files\n"
               "           of the manifest into DIR (the current directory by default);\n"
               "           --fast compresses about four times as fast, a little less tightly;\n"
               "           -j N compresses on N threads (default: all cores), same bytes\n"
               "  list     prints the package header, the blocks and their files\n"
               "  verify   decodes everything and reports the first damage with its place\n"
               "  extract  writes every block's files into DIR/<block name>/\n"
               "PACKAGE is the first volume (SETUP1.PAK); the later ones lie beside it.\n");
  return kExitUsage;
}

// A thread count of 1 to 1024.
bool ParseThreads(const std::string& text, unsigned& threads) {
  // At most four digits and nothing else are let through, so stoul never sees a sign, a space or a
  // number too large to convert. The range check then refuses "0" and 1025..9999; for example,
  // "16" gives 16 and true.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  threads = static_cast<unsigned>(std::stoul(text));
  return threads >= 1 && threads <= 1024;
}

int Build(const std::vector<std::string>& args) {
  std::string manifest;
  fs::path output = ".";
  CompressionOptions compression;
  // Options and the manifest may come in any order. The first argument without a leading "-" is
  // the manifest, and any further one gives usage. "-j", "--jobs", "--output" and "-o" take the
  // next argument only when one follows; otherwise they fall through to usage. "-j8" carries its
  // count attached, and "--output=DIR" carries its directory attached.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--fast") {
      // Replaces the whole encoder option set; the thread count is kept apart and is not touched.
      compression.encoder = kFastEncoderOptions;
    } else if ((args[i] == "-j" || args[i] == "--jobs") && i + 1 < args.size()) {
      if (!ParseThreads(args[++i], compression.threads)) return Usage();
    } else if (args[i].rfind("-j", 0) == 0 && args[i].size() > 2) {
      if (!ParseThreads(args[i].substr(2), compression.threads)) return Usage();
    } else if ((args[i] == "--output" || args[i] == "-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i].rfind("--output=", 0) == 0) {
      output = args[i].substr(std::strlen("--output="));
    } else if (manifest.empty() && args[i].rfind("-", 0) != 0) {
      manifest = args[i];
    } else {
      return Usage();
    }
  }
  if (manifest.empty()) return Usage();

  PackageModel model;
  std::vector<std::string> problems;
  // Every problem the manifest reader collected is printed, one per line, before exiting with 1.
  if (!ReadManifest(manifest, model, problems)) {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return kExitProblem;
  }
  // The error_code overload keeps create_directories from throwing, so an existing directory, or
  // one that cannot be made, does not end the command here.
  std::error_code error_code;
  fs::create_directories(output, error_code);
  std::string error;
  std::vector<fs::path> written;
  // On success `written` lists each file made. A failure message is printed with the manifest path
  // in front.
  if (!WritePackage(model, output, error, &written, compression)) {
    std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
    return kExitProblem;
  }
  for (const fs::path& path : written) {
    // %ju with the uintmax_t cast prints the size whatever integer type file_size returns on the
    // platform.
    std::printf("%s (%ju bytes)\n", path.string().c_str(), static_cast<uintmax_t>(fs::file_size(path)));
  }
  return 0;
}

// Each of list, verify and extract takes an exact number of arguments and passes on the exit code
// its library function returns.
int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  return ListPackage(args[0], std::cout, std::cerr);
}

int Verify(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  return VerifyPackage(args[0], std::cout, std::cerr);
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  return ExtractPackage(args[0], args[1], std::cout, std::cerr);
}

// A command name with its handler. Every handler gets only the arguments after the command name.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {{"build", Build}, {"list", List}, {"verify", Verify}, {"extract", Extract}};

}  // namespace
}  // namespace korvant

// argv[1] is compared exactly, case included, with each name in kCommands. A missing or unknown
// command prints usage and exits with 2.
int main(int argc, char** argv) {
  if (argc < 2) return korvant::Usage();
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const korvant::Command& command : korvant::kCommands) {
    if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
  }
  return korvant::Usage();
}
