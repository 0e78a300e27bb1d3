/*
 * Maps an errno value to the nearest DOS error code, grouping related POSIX errors under one DOS
 * meaning.
 */
#include "dos/posix_error.h"

#include <cerrno>

namespace korvant {

DosError DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return kDosOk;
    case ENOENT: return kDosFileNotFound;
    // A component that is not a directory, a name that is too long or a chain of too many symbolic
    // links all count as a bad path.
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kDosPathNotFound;
    case EMFILE: case ENFILE: return kDosTooManyOpenFiles;
    case EACCES: case EPERM: case EEXIST: case EISDIR: case ENOTEMPTY: case EBUSY:
    case EXDEV: case ETXTBSY:
      return kDosAccessDenied;
    case EROFS: return kDosWriteProtected;
    case EBADF: return kDosInvalidHandle;
    case ENOMEM: return kDosNotEnoughMemory;
    case ENOEXEC: return kDosBadFormat;
    case ENOSPC: case EFBIG: case EDQUOT: return kDosWriteFault;
    case EIO: return kDosReadFault;
    // Any errno not listed above becomes the general failure code.
    default: return kDosGeneralFailure;
  }
}

}  // namespace korvant
