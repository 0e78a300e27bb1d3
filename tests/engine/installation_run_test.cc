#include "engine/installation_run.h"

#include <gtest/gtest.h>

#include "support/package_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

class StartChecksTest : public ::testing::Test, public testing::PackageFixture {
 protected:
  StartChecksTest() {
    installer.startup.package_open = true;
    installer.package.version = {'3', '.', '1', '0'};
  }
  void SwitchOff(uint8_t number) {
    installer.messages.catalog.loaded = true;
    installer.messages.catalog.entries.push_back({number, ""});
  }
  std::string Shown(std::size_t i) { return Cp852ToUtf8(prompts.boxes.at(i).title) + " / " + Cp852ToUtf8(prompts.boxes.at(i).text); }
};

TEST_F(StartChecksTest, MissingPackage) {
  installer.startup.package_open = false;
  EXPECT_EQ(RunInstallation(installer), RunEnding::kQuit);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), "CHYBA / \x03Nenalezen soubor XXX \r\x03" "A:\\DATA1.PAK\r\x03instalaci nelze zahájit");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbHelp);
}

TEST_F(StartChecksTest, WrongVersionShowsItsBytes) {
  installer.package.version = {'2', '.', '5', '0'};
  EXPECT_EQ(RunInstallation(installer), RunEnding::kQuit);
  EXPECT_EQ(Shown(0), "CHYBA / \x03" "Chybná verze souboru\rA:\\DATA1.PAK (2.50)\r\x03očekávám verzi 3.10\r\r\x03KONEC instalace");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
}

TEST_F(StartChecksTest, ScenarioNotFoundUnlessSwitchedOff) {
  installer.startup.scenario_name = "TYP1.SCE";
  EXPECT_EQ(RunInstallation(installer), RunEnding::kQuit);
  EXPECT_EQ(Shown(0), "CHYBA / \x03Nenalezen scenář instalace\r\x03TYP1.SCE\r\x03instalaci nelze zahájit");

  prompts.boxes.clear();
  SwitchOff(110);
  EXPECT_EQ(RunInstallation(installer), RunEnding::kStay);
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(StartChecksTest, ScenarioQuestion) {
  installer.startup.scenario_name = "TYP1.SCE";
  installer.startup.scenario_active = true;
  prompts.Answer(cmCancel);
  EXPECT_EQ(RunInstallation(installer), RunEnding::kQuit);
  EXPECT_EQ(Shown(0), " / \x03Instalace podle scenáře\r\x03TYP1.SCE");
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbCancel);

  prompts.boxes.clear();
  prompts.Answer(cmOK);
  EXPECT_EQ(RunInstallation(installer), RunEnding::kStay);

  prompts.boxes.clear();
  SwitchOff(111);
  EXPECT_EQ(RunInstallation(installer), RunEnding::kStay);
  EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace korvant
