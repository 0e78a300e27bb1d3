// The manual pages as groff renders them, and the programs' --help beside them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/shell_command.h"

namespace korvant {
namespace {

using testing::RunShellCommand;
using testing::ShellQuote;

struct Page {
  const char* name;
  const char* program;
};

const Page kPages[] = {{"korvant", KORVANT_BINARY}, {"korvant-pack", KORVANT_PACK_BINARY}};

std::string PagePath(const Page& page) { return std::string(KORVANT_SOURCE_DIR) + "/man/" + page.name + ".1"; }

// The words of a text, with the typographic hyphens of a rendering made plain.
std::vector<std::string> Words(std::string text) {
  for (const char* hyphen : {"\u2010", "\u2212"}) {
    for (std::size_t at; (at = text.find(hyphen)) != std::string::npos;) text.replace(at, std::string(hyphen).size(), "-");
  }
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// On paper (the default device), on a UTF-8 terminal and on an ASCII one, as man(1) uses them.
TEST(ManualPagesTest, RenderWithoutWarnings) {
  for (const Page& page : kPages) {
    for (const char* device : {"", " -Tutf8", " -Tascii"}) {
      testing::CommandResult run = RunShellCommand(std::string("groff -ww -z -man") + device + " " + ShellQuote(PagePath(page)));
      EXPECT_EQ(run.exit_code, 0) << page.name << device;
      EXPECT_EQ(run.output, "") << page.name << device;
    }
  }
}

// What --help prints up to its first empty line is the page's SYNOPSIS, word for word.
TEST(ManualPagesTest, HelpSaysWhatTheSynopsisSays) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    testing::CommandResult help = RunShellCommand(ShellQuote(page.program) + " --help");
    EXPECT_EQ(help.exit_code, 0);
    std::string usage = help.output.substr(0, help.output.find("\n\n"));
    ASSERT_EQ(usage.rfind("usage: ", 0), 0u) << help.output;

    testing::CommandResult rendered = RunShellCommand("groff -man -Tutf8 -P-cbou " + ShellQuote(PagePath(page)));
    ASSERT_EQ(rendered.exit_code, 0);
    std::size_t begin = rendered.output.find("\nSYNOPSIS\n");
    std::size_t end = rendered.output.find("\nDESCRIPTION\n");
    ASSERT_NE(begin, std::string::npos) << rendered.output;
    ASSERT_NE(end, std::string::npos) << rendered.output;
    begin += std::string("\nSYNOPSIS\n").size();
    EXPECT_EQ(Words(usage.substr(std::string("usage: ").size())), Words(rendered.output.substr(begin, end - begin)));
  }
}

}  // namespace
}  // namespace korvant
