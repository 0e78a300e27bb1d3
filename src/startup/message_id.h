#pragma once
// The name of every message the installer shows, with its number in the message catalogue
// as the value. Code names a message only through these; the number stands here and in the
// defaults table (message_defaults.cc) and nowhere else.

#include <cstdint>

namespace korvant {

enum class MessageId : uint16_t {
  // The menu bar and the status line.
  kMenuGlyph = 1,  // the system menu's glyph, which opens the about box
  kMenuInstall = 2,
  kMenuHelp = 3,  // also the help button of the overview and of the message boxes
  kMenuQuit = 4,
  kStatusQuit = 6,
  kStatusHelp = 7,
  kStatusInstall = 8,
  kStatusMenu = 9,

  // Titles of message boxes.
  kErrorTitle = 11,
  kWarningTitle = 30,
  kWrongDisketteTitle = 51,
  kNoticeTitle = 60,
  kConfirmationTitle = 67,
  kBlockDoneTitle = 70,
  kFileTitle = 74,        // "File $", the title of the configuration questions
  kConfigFileTitle = 75,  // an empty catalogue entry keeps the configuration files quiet
  kEndTitle = 100,
  kAlertTitle = 103,

  // The start of the run.
  kPackageNotFound = 12,
  kWrongPackageVersion = 13,  // its default carries the version bytes (VersionMessageDefault)
  kBadBlockStart = 14,
  kHelpGoOnOrQuitStatus = 15,  // the status text of the help shown before the run or the overview
  kScenarioNotFound = 110,
  kInstallingByScenario = 111,

  // The overview.
  kReallyInstallQuestion = 16,
  kOverviewTitle = 17,
  kOverviewTotal = 18,
  kStepModeButton = 19,
  kOverviewNoSpace = 34,  // an empty catalogue entry switches the overview's space check off

  // The directory dialog and the other input dialogs.
  kDirectoryFixed = 20,
  kOnlyDriveMayChange = 21,
  kDirectoryLabel = 22,
  kDialogHelpButton = 23,
  kCancelInstallationButton = 24,
  kSkipButton = 25,
  kDialogOkButton = 26,
  kHelpStatus = 27,  // its default depends on where help was opened (HelpStatusDefault)
  kFileNameLabel = 121,

  // Target directories and files.
  kDirectoryExists = 29,
  kDirectoryExistsOrRetry = 31,
  kFileInPlaceOfDirectory = 32,
  kInvalidPath = 33,
  kDefaultDirectoryNotSet = 105,
  kOutputFileExists = 122,

  // Checks before a block is unpacked.
  kUpgradeConditionsUnmet = 36,
  kUpgradeWouldDamagePrograms = 37,
  kNoSuchDrive = 38,
  kBlockNoSpace = 35,

  // The unpacking.
  kOverallProgressTitle = 40,
  kInstallingInto = 41,
  kDirectoryTotal = 42,
  kUnpackCancelButton = 43,
  kBadInternalCommand = 44,
  kCannotOpenFile = 45,
  kAdditionalFileFailed = 46,
  kCopyingAdditionalFiles = 47,
  kReallyCancelQuestion = 68,

  // Volumes.
  kInsertDiskette = 50,
  kInsertRightDiskette = 52,
  kLookingForNextBlock = 62,
  kNextBlockNotFound = 63,

  // The end of a block; 61, 71 and 102 may be replaced by the block's own texts.
  kBlockSkipped = 61,
  kBlockDone = 71,

  // Configuration files.
  kAddFilesSetting = 76,
  kConfigCopied = 77,
  kConfigFileCreated = 78,
  kCannotCreateConfigFile = 79,
  kConfigCopiedNoRestart = 80,
  kAddPervmfilesSetting = 81,

  // Buttons of the message boxes.
  kBoxOkButton = 90,
  kBoxYesButton = 91,
  kBoxRetryButton = 92,
  kBoxNoButton = 93,
  kBoxQuitButton = 94,

  // The checks of the package's files against the checksum file beside it.
  kFileDamaged = 123,
  kFileNotInChecksums = 124,
  kCheckedFileMissing = 125,
  kChecksumFileUnusable = 126,
  kSignatureRefused = 127,

  // The directory list and the end of the run.
  kCannotOpenListFile = 99,
  kInstallationComplete = 101,
  kInstallationCancelled = 102,
  kStoppedBeforeEnd = 104,
  kNothingInstalled = 106,
};

// The message's number in the catalogue.
constexpr uint16_t MessageNumber(MessageId id) { return static_cast<uint16_t>(id); }

}  // namespace korvant
