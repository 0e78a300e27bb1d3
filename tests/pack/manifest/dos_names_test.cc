#include "pack/manifest/dos_names.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace korvant {
namespace {

TEST(SuggestDosNameTest, NamesThatDosCannotCarryGetOneItCan) {
  struct Case { const char* host; std::set<std::string> taken; const char* dos; };
  const std::vector<Case> cases = {
      {"README.TXT", {}, "README.TXT"},             // a DOS name stays as it is
      {"readme.txt", {}, "readme.txt"},
      {"readme.txt", {"README.TXT"}, "README~1.TXT"},  // taken by a name that differs in case only
      {"Read me first.txt", {}, "README~1.TXT"},
      {"Read me first.txt", {"README~1.TXT"}, "README~2.TXT"},
      {"tool.config.json", {}, "TOOLCO~1.JSO"},       // only the last dot makes the extension
      {".profile", {}, "PROFIL~1"},
      {"a+b=c.txt", {}, "A_B_C~1.TXT"},              // refused characters become "_"
      {"Příručka.txt", {}, "Příručka.txt"},          // code page 852 letters are DOS letters
      {"Příručka pro uživatele.txt", {}, "PŘÍRUČ~1.TXT"},
      {"cena v €.txt", {}, "CENAV_~1.TXT"},          // code page 852 has no euro sign
      {"   .txt", {}, "_~1.TXT"},
      {"LONGNAME", {"LONGNA~1", "LONGNA~2", "LONGNA~3", "LONGNA~4", "LONGNA~5", "LONGNA~6", "LONGNA~7",
                    "LONGNA~8", "LONGNA~9", "LONGNAME"}, "LONGN~10"},
  };
  for (const Case& c : cases) {
    std::set<std::string> taken;
    for (const std::string& name : c.taken) taken.insert(Utf8ToCp852(name).value());
    std::string suggested = SuggestDosName(c.host, taken);
    EXPECT_EQ(Cp852ToUtf8(suggested), c.dos) << c.host;
    EXPECT_TRUE(IsDosFileName(suggested)) << c.host;
  }
}

}  // namespace
}  // namespace korvant
