// The Debian package made from the build tree's install rules: unpacked into a temporary
// root, its programs run from there, with their manual pages, completion and example.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::RunShellCommand;
using testing::ShellQuote;

// Builds the package with cpack from the build tree's configuration into a temporary output
// directory and picks out the .deb it writes. If there are several, the last one listed wins.
TEST(DebianPackageTest, BuildsUnpacksAndRuns) {
  testing::TempDir temp;
  std::string out = (temp.path() / "out").string();
  testing::CommandResult cpack = RunShellCommand("cpack --config " + ShellQuote(std::string(KORVANT_BUILD_DIR) + "/CPackConfig.cmake") +
                                            " -B " + ShellQuote(out));
  ASSERT_EQ(cpack.exit_code, 0) << cpack.output;
  fs::path deb;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".deb") deb = entry.path();
  }
  ASSERT_FALSE(deb.empty()) << cpack.output;
  EXPECT_EQ(deb.filename().string().rfind("korvant_" KORVANT_VERSION "_", 0), 0u) << deb;

  // Only the named control fields are printed. Each dependency needs to appear only as a
  // substring, so version constraints beside it do not matter.
  testing::CommandResult control = RunShellCommand("dpkg-deb --field " + ShellQuote(deb.string()) + " Package Version Depends Description");
  ASSERT_EQ(control.exit_code, 0) << control.output;
  EXPECT_NE(control.output.find("Package: korvant\n"), std::string::npos) << control.output;
  EXPECT_NE(control.output.find("Version: " KORVANT_VERSION "\n"), std::string::npos) << control.output;
  for (const char* library : {"libc6", "libstdc++6", "libncursesw6", "libssl3", "libsodium23"}) {
    EXPECT_NE(control.output.find(library), std::string::npos) << library << " not in\n" << control.output;
  }
  EXPECT_NE(control.output.find("Description: text-mode product installer"), std::string::npos) << control.output;

  fs::path root = temp.path() / "root";
  // dpkg-deb -x extracts the files without installing the package, so the programs run from the
  // temporary root.
  testing::CommandResult unpack = RunShellCommand("dpkg-deb -x " + ShellQuote(deb.string()) + " " + ShellQuote(root.string()));
  ASSERT_EQ(unpack.exit_code, 0) << unpack.output;

  testing::CommandResult version = RunShellCommand(ShellQuote((root / "usr/bin/korvant").string()) + " --version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "korvant " KORVANT_VERSION "\n");
  testing::CommandResult help = RunShellCommand(ShellQuote((root / "usr/bin/korvant-pack").string()) + " --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("usage: korvant-pack build ", 0), 0u) << help.output;

  for (const char* file : {"usr/share/man/man1/korvant.1.gz", "usr/share/man/man1/korvant-pack.1.gz",
                           "usr/share/bash-completion/completions/korvant-pack", "usr/share/doc/korvant/copyright",
                           "usr/share/doc/korvant/changelog.gz", "usr/share/doc/korvant/examples/demo/demo.toml"}) {
    // The manual pages and changelog are checked in their compressed .gz form.
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  // The installed packer builds the installed example.
  testing::CommandResult demo = RunShellCommand(ShellQuote((root / "usr/bin/korvant-pack").string()) + " build --quiet " +
                                           ShellQuote((root / "usr/share/doc/korvant/examples/demo/demo.toml").string()) +
                                           " --output " + ShellQuote((temp.path() / "demo").string()));
  EXPECT_EQ(demo.exit_code, 0) << demo.output;
  // SETUP1.PAK in the output directory shows that the build really wrote the installer's first
  // archive.
  EXPECT_TRUE(fs::is_regular_file(temp.path() / "demo/SETUP1.PAK"));
}

// The completion offers the subcommands and each one's options and files.
TEST(DebianPackageTest, BashCompletion) {
  // The directory holds a .toml file, another file and a subdirectory, so file filtering can be
  // seen in the replies.
  testing::TempDir temp;
  temp.Write("demo.toml", "");
  temp.Write("notes.txt", "");
  fs::create_directory(temp.path() / "out");
  std::string script = std::string(KORVANT_SOURCE_DIR) + "/packaging/korvant-pack.bash-completion";
  // Runs the completion as bash would, inside the temporary directory: it loads the system
  // bash_completion and then the packaged script, and splits COMP_LINE into words. A trailing
  // space adds an empty word, so completion starts a new word. It then calls _korvant_pack and
  // prints the sorted replies. This needs bash-completion installed under /usr/share.
  auto complete = [&](const std::string& line) {
    std::string command =
        "cd " + ShellQuote(temp.path().string()) + " && bash -c " +
        ShellQuote(". /usr/share/bash-completion/bash_completion && . " + ShellQuote(script) +
                   " && COMP_LINE=" + ShellQuote(line) + " && COMP_POINT=${#COMP_LINE} && "
                   "read -ra COMP_WORDS <<< \"$COMP_LINE\" && "
                   "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && "
                   "_korvant_pack korvant-pack && printf '%s\\n' \"${COMPREPLY[@]}\" | sort");
    return RunShellCommand(command).output;
  };
  EXPECT_EQ(complete("korvant-pack "), "--help\n--version\nbuild\nextract\ninit\nkeygen\nlist\nverify\n");
  EXPECT_EQ(complete("korvant-pack ve"), "verify\n");
  EXPECT_EQ(complete("korvant-pack build --"), "--fast\n--jobs\n--no-checksums\n--output\n--quiet\n--sign=\n");
  // After --sign= every entry is offered, while "build " with no option offers only the .toml file
  // and the directory.
  EXPECT_EQ(complete("korvant-pack build --sign="), "demo.toml\nnotes.txt\nout\n");
  EXPECT_EQ(complete("korvant-pack build --sign=de"), "demo.toml\n");
  EXPECT_EQ(complete("korvant-pack verify --"), "--trusted-key=\n");
  EXPECT_EQ(complete("korvant-pack verify --trusted-key=n"), "notes.txt\n");
  EXPECT_EQ(complete("korvant-pack keygen --"), "--force\n--no-password\n");
  EXPECT_EQ(complete("korvant-pack build "), "demo.toml\nout\n");
  // -o and the argument after an archive offer only directories.
  EXPECT_EQ(complete("korvant-pack build -o "), "out\n");
  EXPECT_EQ(complete("korvant-pack extract SETUP1.PAK "), "out\n");
  EXPECT_EQ(complete("korvant-pack init --"), "--output\n");
  EXPECT_EQ(complete("korvant-pack init "), "out\n");
}

}  // namespace
}  // namespace korvant
