// korvant-pack: the supplier's tool that builds package volumes and the block catalogue from
// a manifest, with a checksum file and a signature beside them, lists, verifies and extracts
// packages, and makes signing keys.


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dos/host_files.h"
#include "dos/program_arguments.h"
#include "dos/standard_streams.h"
#include "pack/commands/build_progress.h"
#include "pack/commands/pack_extract.h"
#include "pack/commands/pack_list.h"
#include "pack/commands/pack_verify.h"
#include "pack/commands/package_signing.h"
#include "pack/commands/password_prompt.h"
#include "pack/manifest/manifest.h"
#include "pack/manifest/starter_manifest.h"
#include "pack/writer/message_catalogue_file.h"
#include "pack/writer/package_writer.h"
#include "startup/unpack_jobs.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Exit codes as the help text lists them; 0 is returned directly.
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

// The synopsis is the manual page's, word for word.
constexpr char kSynopsis[] =
    "usage: korvant-pack build [--quiet] [--output DIR] [--fast] [-j N] [--no-checksums]\n"
    "                          [--sign=SECRET_KEY] MANIFEST\n"
    "       korvant-pack list PACKAGE\n"
    "       korvant-pack verify [--trusted-key=PUBLIC_KEY] PACKAGE\n"
    "       korvant-pack extract [-j N] PACKAGE DIR\n"
    "       korvant-pack keygen [--no-password] [--force] SECRET_KEY PUBLIC_KEY\n"
    "       korvant-pack init [DIR] [--output MANIFEST]\n"
    "       korvant-pack --help | --version\n";
// Printed after the synopsis only for --help or -h.
constexpr char kDetails[] =
    "\n"
    "  build    writes the package volumes, the block catalogue and the extra files\n"
    "           of the manifest into DIR (the current directory by default)\n"
    "           -o, --output DIR  where the files go\n"
    "           -q, --quiet       no progress, no list of the files, no summary\n"
    "           --fast            compresses several times as fast, a little less tightly\n"
    "           -j, --jobs N      compresses on N threads (default: all cores); the\n"
    "                             package is the same byte for byte whatever N\n"
    "           --no-checksums    writes no checksum file (SETUP.SHA256)\n"
    "           --sign=SECRET_KEY signs the checksum file with this minisign key\n"
    "                             (SETUP.SHA256.minisig)\n"
    "  list     prints the package header, the blocks and their files\n"
    "  verify   checks the checksum file and the signature, decodes everything, checks\n"
    "           the block catalogue against the package and reports the first damage\n"
    "           --trusted-key=PUBLIC_KEY  requires a good signature by this key\n"
    "  extract  writes every block's files into DIR/<block name>/\n"
    "           -j, --jobs N      decodes N files at once (default: KORVANT_JOBS, else\n"
    "                             all cores); the files are the same whatever N\n"
    "  keygen   makes a minisign key pair for --sign and --trusted-key; the password\n"
    "           comes from KORVANT_SIGN_PASSWORD or the terminal\n"
    "           --no-password     leaves the secret key unencrypted\n"
    "           -f, --force       replaces existing key files\n"
    "  init     writes a first manifest for the product files in DIR (the current\n"
    "           directory by default): a block for each folder, DOS names for the\n"
    "           names that are none\n"
    "           -o, --output MANIFEST  the file to write (standard output by default)\n"
    "PACKAGE is the first volume (SETUP1.PAK); the later ones lie beside it.\n"
    "Exit status: 0 done, 1 a problem (manifest, damage, files), 2 wrong usage.\n"
    "See korvant-pack(1).\n";

// Every usage error prints the synopsis to stderr and yields 2, so callers can return this
// directly.
int Usage() {
  std::fprintf(stderr, "%sTry 'korvant-pack --help'.\n", kSynopsis);
  return kExitUsage;
}

// --help, --version and no command at all; nullopt for a subcommand.
std::optional<int> TopLevelOption(int argc, char** argv) {
  // argc counts the program name, so fewer than two means no command was given.
  if (argc < 2) return Usage();
  // Help and version count only as the sole argument; after a command name they go to that
  // command, which treats them as usage errors.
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
  // At most four digits keeps stoul from overflowing or throwing. For example, "16" gives 16, "0"
  // and "2000" fail the range, and "+4" fails the digit test.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  threads = static_cast<unsigned>(std::stoul(text));
  return threads >= 1 && threads <= 1024;
}

int Build(const std::vector<std::string>& args) {
  // The clock starts before the key is unlocked and the manifest is read, so the summary's seconds
  // include both.
  auto started = std::chrono::steady_clock::now();
  std::string manifest;
  fs::path output = ".";
  bool quiet = false;
  bool checksums = true;
  std::optional<fs::path> secret_key;
  CompressionOptions compression;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--quiet" || args[i] == "-q") {
      quiet = true;
    } else if (args[i] == "--no-checksums") {
      checksums = false;
    } else if (args[i].rfind("--sign=", 0) == 0 && args[i].size() > std::strlen("--sign=")) {
      secret_key = args[i].substr(std::strlen("--sign="));
    } else if (args[i] == "--sign" && i + 1 < args.size()) {
      secret_key = args[++i];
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
  // Signing without checksums is refused, since the help text has --sign sign the checksum file.
  if (manifest.empty() || (secret_key && !checksums)) return Usage();

  // The key is unlocked first, so that a wrong password costs no packing.
  std::string error;
  std::optional<SigningKey> key;
  // The assignment inside the condition stores LoadSigningKey's result in key; nullopt means error
  // holds the reason.
  if (secret_key && !(key = LoadSigningKey(*secret_key, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitProblem;
  }
  PackageModel model;
  std::vector<std::string> problems;
  if (!ReadManifest(manifest, model, problems)) {
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    return kExitProblem;
  }
  // These are warnings only; the build goes on.
  for (int number : MessagesTheInstallerDoesNotShow(model)) {
    std::fprintf(stderr, "%s: warning: message %d is not one the installer shows\n", manifest.c_str(), number);
  }
  std::error_code error_code;
  // The error_code overload keeps a failure from throwing; it is not checked here.
  fs::create_directories(output, error_code);
  RemoveIntegrityFiles(Cp852ToUtf8(model.file_name), output);
  std::vector<fs::path> written;
  // Progress goes to stderr only when not quiet and stderr is a terminal; otherwise BuildProgress
  // gets nullptr.
  BuildProgress progress(model, !quiet && IsTerminal(StandardStream::kError) ? stderr : nullptr);
  bool ok = WritePackage(model, output, error, &written, &progress, compression);
  // Finish runs whether or not WritePackage succeeded.
  progress.Finish();
  // The copy is taken before WriteIntegrityFiles gets `written`, so the summary is computed from
  // the list as WritePackage left it.
  std::vector<fs::path> package_files = written;
  if (ok && checksums) {
    ok = WriteIntegrityFiles(Cp852ToUtf8(model.file_name), output, key, std::time(nullptr), written, error);
  }
  // A failure from either WritePackage or WriteIntegrityFiles is reported under the manifest's
  // name with the shared error text.
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", manifest.c_str(), error.c_str());
    return kExitProblem;
  }
  // Quiet mode also drops the file list and summary, so only the exit code reports success.
  if (quiet) return 0;
  for (const fs::path& path : written) {
    // This fs::file_size overload throws on failure; main's handler turns that into exit code 1.
    std::printf("%s (%ju bytes)\n", path.string().c_str(), static_cast<uintmax_t>(fs::file_size(path)));
  }
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  std::printf("%s\n", FormatBuildSummary(SummarizeBuild(model, package_files, seconds.count())).c_str());
  return 0;
}

int List(const std::vector<std::string>& args) {
  // Exactly one operand and no options; ListPackage's result is the exit code.
  if (args.size() != 1) return Usage();
  return ListPackage(args[0], std::cout, std::cerr);
}

int Verify(const std::vector<std::string>& args) {
  std::optional<fs::path> trusted_key;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Accepts both "--trusted-key=KEY" and "--trusted-key KEY", with the same empty-value rule as
    // --sign.
    if (args[i].rfind("--trusted-key=", 0) == 0 && args[i].size() > std::strlen("--trusted-key=")) {
      trusted_key = args[i].substr(std::strlen("--trusted-key="));
    } else if (args[i] == "--trusted-key" && i + 1 < args.size()) {
      trusted_key = args[++i];
    } else if (args[i].rfind("-", 0) == 0) {
      return Usage();
    } else {
      operands.push_back(args[i]);
    }
  }
  // Without a trusted key, VerifyPackage gets nullopt.
  if (operands.size() != 1) return Usage();
  return VerifyPackage(operands[0], std::cout, std::cerr, trusted_key);
}

// Parsing order does not matter: flags and the two operands, secret key first, may be mixed.
int Keygen(const std::vector<std::string>& args) {
  bool with_password = true, overwrite = false;
  std::vector<std::string> operands;
  for (const std::string& arg : args) {
    if (arg == "--no-password") {
      with_password = false;
    } else if (arg == "--force" || arg == "-f") {
      overwrite = true;
    } else if (arg.rfind("-", 0) == 0) {
      return Usage();
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() != 2) return Usage();
  std::string error;
  std::optional<std::string> password;
  if (with_password) {
    password = ReadSigningPassword("Password for the new secret key: ", true, error);
    // An empty password turns into an error here, so an unencrypted key needs --no-password given
    // explicitly.
    if (password && password->empty()) error = "an empty password; --no-password makes a key without one";
    if (!password || password->empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitProblem;
    }
  }
  bool ok = WriteKeyPair(operands[0], operands[1], password, overwrite, error);
  // The password's bytes are overwritten after use, whether or not the key pair was written.
  if (password) std::fill(password->begin(), password->end(), '\0');
  if (!ok) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitProblem;
  }
  std::printf("secret key: %s%s\npublic key: %s\n", operands[0].c_str(), with_password ? "" : " (unencrypted)",
              operands[1].c_str());
  return 0;
}

int Extract(const std::vector<std::string>& args) {
  std::optional<std::string> jobs_option;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Accepts "-j N", "--jobs=N" and "-jN"; the text is checked only by ChooseUnpackJobs, together
    // with KORVANT_JOBS.
    if ((args[i] == "-j" || args[i] == "--jobs") && i + 1 < args.size()) {
      jobs_option = args[++i];
    } else if (args[i].rfind("--jobs=", 0) == 0) {
      jobs_option = args[i].substr(std::strlen("--jobs="));
    } else if (args[i].rfind("-j", 0) == 0 && args[i].size() > 2) {
      jobs_option = args[i].substr(2);
    } else if (args[i].rfind("-", 0) == 0) {
      return Usage();
    } else {
      operands.push_back(args[i]);
    }
  }
  if (operands.size() != 2) return Usage();
  // An unset variable is passed as an empty string.
  const char* environment = std::getenv("KORVANT_JOBS");
  std::string error;
  std::optional<int> jobs = ChooseUnpackJobs(jobs_option, environment == nullptr ? "" : environment, error);
  if (!jobs) {
    std::fprintf(stderr, "korvant-pack: %s\n", error.c_str());
    // A bad job count is a usage error (exit 2), printed after its own message.
    return Usage();
  }
  return ExtractPackage(operands[0], operands[1], std::cout, std::cerr, *jobs);
}

int Init(const std::vector<std::string>& args) {
  std::optional<fs::path> output;
  std::optional<fs::path> root;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--output" || args[i] == "-o") && i + 1 < args.size()) {
      output = args[++i];
    } else if (args[i].rfind("--output=", 0) == 0 && args[i].size() > std::strlen("--output=")) {
      output = args[i].substr(std::strlen("--output="));
    } else if (!root && args[i].rfind("-", 0) != 0) {
      root = args[i];
    } else {
      return Usage();
    }
  }
  std::error_code ec;
  // The manifest's own directory: the parent of --output made absolute, or the current directory
  // when the manifest goes to standard output; StarterManifest gets it together with the root.
  fs::path manifest_dir = output ? fs::absolute(*output, ec).parent_path() : fs::current_path(ec);
  std::string error;
  std::optional<std::string> manifest = StarterManifest(root.value_or("."), manifest_dir, error);
  if (!manifest) {
    std::fprintf(stderr, "korvant-pack: %s\n", error.c_str());
    return kExitProblem;
  }
  if (!output) {
    std::fputs(manifest->c_str(), stdout);
    return 0;
  }
  // A manifest the supplier has edited is never overwritten.
  if (fs::symlink_status(*output, ec).type() != fs::file_type::not_found) {
    std::fprintf(stderr, "korvant-pack: %s exists; give another --output\n", Utf8Of(*output).c_str());
    return kExitProblem;
  }
  std::ofstream file(*output, std::ios::binary);
  file << *manifest;
  // Closing before the check lets a write error that shows up on flush reach the stream state.
  file.close();
  if (!file) {
    std::fprintf(stderr, "korvant-pack: cannot write %s\n", Utf8Of(*output).c_str());
    return kExitProblem;
  }
  std::printf("%s\n", Utf8Of(*output).c_str());
  return 0;
}

// One subcommand: its name as typed after the program name and the function that gets the
// remaining arguments.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

// main compares argv[1] with each name exactly; no abbreviations are accepted.
constexpr Command kCommands[] = {
    {"build", Build}, {"list", List}, {"verify", Verify}, {"extract", Extract}, {"keygen", Keygen},
    {"init", Init}};

}  // namespace
}  // namespace korvant

int main(int argc, char** host_argv) {
  // What no command turns into a problem of its own (the crypto library failing, say, when
  // scrypt finds no memory) is reported as a problem too, never left to end the program.
  try {
    std::vector<std::string> arguments = korvant::ProgramArguments(argc, host_argv);
    std::vector<char*> argv;
    // argv points into `arguments`, which must outlive it; the trailing nullptr follows the C
    // convention and is not counted in argc.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    if (std::optional<int> code = korvant::TopLevelOption(argc, argv.data())) return *code;
    // Skipping two elements is safe here: TopLevelOption returns nullopt only when argc is at
    // least 2.
    std::vector<std::string> args(arguments.begin() + 2, arguments.end());
    for (const korvant::Command& command : korvant::kCommands) {
      if (std::strcmp(argv[1], command.name) == 0) return command.run(args);
    }
    // An unknown command name is a usage error.
    return korvant::Usage();
  } catch (const std::exception& error) {
    // Exceptions from any command, such as filesystem_error from fs::file_size, end here with exit
    // code 1.
    std::fprintf(stderr, "korvant-pack: %s\n", error.what());
    return korvant::kExitProblem;
  }
}
