/*
 * Tests SplitHostOptions, which separates the host's own -- options and their values from the
 * arguments meant for the installer. A value comes either after = or as the next argument.
 * Everything else is passed on in order, and any mistake is reported in the error string.
 */
#include "startup/host_options.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(HostOptionsTest, HostOptionsAreSetApartWithTheirValues) {
  // --drive may repeat, and each value is kept. Values given as the next argument, such as s.txt
  // and 3, are consumed and never reach installer_args.
  SplitArguments split = SplitHostOptions(
      {"--drive", "C=/x", "DATA.PAK", "--drive=D=/y", "/sce:a.sce", "--final-dir-file=/tmp/f",
       "--input-script", "s.txt", "--dump-screen=o.txt", "--jobs", "3", "/F"});
  EXPECT_EQ(split.error, "");
  EXPECT_EQ(split.options.drive_specs, (std::vector<std::string>{"C=/x", "D=/y"}));
  EXPECT_EQ(split.options.final_dir_file, "/tmp/f");
  EXPECT_EQ(split.options.input_script, "s.txt");
  EXPECT_EQ(split.options.dump_screen, "o.txt");
  EXPECT_EQ(split.options.jobs, "3");
  // jobs is kept as text; a non-number like x passes this stage.
  EXPECT_EQ(SplitHostOptions({"--jobs=x"}).options.jobs, "x");  // its own check comes later
  EXPECT_EQ(SplitHostOptions({}).options.jobs, std::nullopt);
  // A value that looks like a package name is never taken for one.
  EXPECT_EQ(split.installer_args, (std::vector<std::string>{"DATA.PAK", "/sce:a.sce", "/F"}));
}

TEST(HostOptionsTest, Mistakes) {
  struct Case { std::vector<std::string> args; std::string error; };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--drive"}, "--drive needs a value"},
      {{"--help=yes"}, "--help takes no value"},
  };
  // Each wrong form gives its own message: an unknown name, a missing value, or a value on a flag
  // that takes none.
  for (const Case& c : cases) EXPECT_EQ(SplitHostOptions(c.args).error, c.error);
  EXPECT_TRUE(SplitHostOptions({"--help"}).options.help);
  EXPECT_TRUE(SplitHostOptions({"--version"}).options.version);
}

}  // namespace
}  // namespace korvant
