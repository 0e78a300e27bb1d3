/*
 * Runs the installer in a scripted shell with only the first volume present and block B
 * deselected: A installs, the disk prompt for volume 3 is refused, and C never appears.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "support/shell_fixture.h"
#include "support/three_volume_package.h"

namespace korvant {
namespace {

using testing::ShellFixture;
using testing::ThreeVolumePackage;

TEST(CatalogueInstallationTest, OnlyTheThirdDisketteIsAskedForAndBlockTwoNeverRead) {
  // B unchecked in the overview; B's volume is gone, C's diskette is not in the drive.
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect Celkový přehled instalace
    key Tab Tab Tab Space
    key Enter
    expect Opravdu instalovat ?
    key Enter
    expect Vložte disketu číslo 3
    key Enter
    expect Vložte správnou disketu číslo 3
    key Esc
  )");
  shell.Pack(ThreeVolumePackage("C:\\", "SETUP1.PAK"));
  // Volume 2 holds only B, so its absence never surfaces; volume 3 is missing, so the prompt is
  // declined twice.
  std::filesystem::remove(shell.temp.path() / "SETUP2.PAK");
  std::filesystem::remove(shell.temp.path() / "SETUP3.PAK");
  shell.StartUp();
  shell.RunApp();
  const std::filesystem::path c = shell.temp.path() / "c";
  EXPECT_TRUE(std::filesystem::exists(c / "A" / "A.TXT"));
  EXPECT_FALSE(std::filesystem::exists(c / "B"));
  EXPECT_FALSE(std::filesystem::exists(c / "C" / "C.TXT"));
}

}  // namespace
}  // namespace korvant
