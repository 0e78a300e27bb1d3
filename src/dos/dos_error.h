#pragma once
// DOS error codes as the installer reports and tests them.

namespace korvant {

enum DosError : int {
  kDosOk = 0,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosNotEnoughMemory = 8,
  kDosBadFormat = 11,  // not a program this system can run
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,  // the current directory cannot be removed
  kDosNoMoreFiles = 18,
  kDosWriteProtected = 19,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosGeneralFailure = 31,
  kDosFileExists = 80,
};

}  // namespace korvant
