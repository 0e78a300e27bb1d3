// korvant-pack: the supplier's tool that builds package volumes and the block catalogue from
// a manifest, and lists, verifies and extracts packages.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "pack/commands/build_progress.h"
#include "pack/manifest/manifest.h"
#include "pack/commands/pack_extract.h"
#include "pack/commands/pack_list.h"
#include "pack/commands/pack_verify.h"
#include "pack/writer/package_writer.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

// The synopsis is the manual page's, word for word.
constexpr char kSynopsis[] =
    "usage: korvant-pack build [--quiet] [--output DIR] [--fast] [-j N] MANIFEST\n"
    "       korvant-pack list PACKAGE\n"
    "       korvant-pack verify PACKAGE\n"
    "       korvant-pack extract PACKAGE DIR\n"
    "       korvant-pack --help | --version\n";
constexpr char kDetails[] =
    "\n"
    "  build    writes the package volumes, the block catalogue and the extra files\n"
    "           of the manifest into DIR (the current directory by default)\n"
    "           -o, --output DIR  where the files go\n"
    "           -q, --quiet       no progress, no list of the files, no summary\n"
    "           --fast            compresses several times as fast, a little less tightly\n"
    "           -j, --jobs N      compresses on N threads (default: all cores); the\n"
    "                             package is the same byte for byte whatever N\n"
    "  list     prints the package header, the blocks and their files\n"
    "  verify   decodes everything, checks the block catalogue against the package\n"
    "           and reports the first damage with its place\n"
    "  extract  writes every block's files into DIR/<block name>/\n"
    "PACKAGE is the first volume (SETUP1.PAK); the later ones lie beside it.\n"
    "Exit status: 0 done, 1 a problem (manifest, damage, files), 2 wrong usage.\n"
    "See korvant-pack(1).\n";

int Usage() {
  std::fprintf(stderr, "%sTry 'korvant-pack --help'.\n", kSynopsis);
  return kExitUsage;
}

// --help, --version and no command at all; nullopt for a subcommand.
std::optional<int> TopLevelOption(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s%s", kSynopsis, kDetails);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("korvant-pack %s\n", KORVANT_VERSION);
    return 0;
  }
  return std::nullopt;
}

// A thread count of 1 to 1024.
bool ParseThreads(const std::string& text, unsigned& threads) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  threads = static_cast<unsigned>(std::stoul(text));
  return threads >= 1 && threads <= 1024;
}

int Build(const std::vector<std::string>& args) {
  auto started = std::chrono::steady_clock::now();
  std::string manifest;
  fs::path output = ".";
  bool quiet = false;
  CompressionOptions compression;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--quiet" || args[i] == "-q") {
      quiet = true;
    } else if (args[i] == "--fast") {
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
  if (!ReadManifest(manifest, model, problems)) {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return kExitProblem;
  }
  std::error_code error_code;
  fs::create_directories(output, error_code);
  std::string error;
  std::vector<fs::path> written;
  BuildProgress progress(model, !quiet && ::isatty(STDERR_FILENO) ? stderr : nullptr);
  bool ok = WritePackage(model, output, error, &written, &progress, compression);
  progress.Finish();
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
    return kExitProblem;
  }
  if (quiet) return 0;
  for (const fs::path& path : written) {
    std::printf("%s (%ju bytes)\n", path.string().c_str(), static_cast<uintmax_t>(fs::file_size(path)));
  }
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  std::printf("%s\n", FormatBuildSummary(SummarizeBuild(model, written, seconds.count())).c_str());
  return 0;
}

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

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Command kCommands[] = {{"build", Build}, {"list", List}, {"verify", Verify}, {"extract", Extract}};

}  // namespace
}  // namespace korvant

int main(int argc, char** argv) {
  if (std::optional<int> code = korvant::TopLevelOption(argc, argv)) return *code;
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const korvant::Command& command : korvant::kCommands) {
    if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
  }
  return korvant::Usage();
}
