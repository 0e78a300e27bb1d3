// A whole installation: any bytes as the package SETUP1.PAK beside the installer on drive A:,
// installed from the scenario TYP.SCE into drive C: by the real start-up sequence on a
// headless screen that answers Enter to whatever it is shown, then Esc, then gives up. The
// run ends in one of the installer's own endings (a run-time error, the external program's
// exit, the end of the run) and leaves on the drives no link, nothing beside them, and no
// more bytes than the package's items can carry. A package may name an external program,
// even one it has just installed: this process is forbidden to start any program at all.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/startup_sequence.h"
#include "dos/dos_services.h"
#include "dos/fatal_error.h"
#include "dos/program_exit.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "package/command_stream.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/screen_backend.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;

// The blocks of the seeds, each with the files of its folder and of one subdirectory.
constexpr char kScenario[] =
    "[PROG]\r\n#D C:\\PROG\r\n*.*,DATA\\*.*\r\n"
    "[JEDEN]\r\n*.*\r\n"
    "[ZAKLAD]\r\n#D C:\\ZAKLAD\r\n*.*,DATA\\*.*\r\n"
    "[DOKUM]\r\n*.*\r\n";

// Enough keys for every question of a small package; a run that asks more (a diskette
// prompt answered with Enter again and again) is given up.
constexpr int kEnterKeys = 40;
constexpr int kEscKeys = 20;

class GaveUp : public std::runtime_error {
 public:
  GaveUp() : std::runtime_error("the screen gave up") {}
};

class AnsweringBackend : public ScreenBackend {
 public:
  void Show(const ScreenBuffer&) override {}
  std::optional<InputEvent> ReadInput(const ScreenBuffer&) override {
    std::optional<InputEvent> key = pending_;
    pending_.reset();
    return key;
  }
  void WaitForInput(const ScreenBuffer&) override {
    if (pending_) return;
    ++keys_;
    if (keys_ > kEnterKeys + kEscKeys) throw GaveUp();
    pending_ = InputEvent::Key(keys_ <= kEnterKeys ? kbEnter : kbEsc);
  }

 private:
  std::optional<InputEvent> pending_;
  int keys_ = 0;
};

// From now on every execve and execveat of the calling thread and of the programs it would
// start fails with EPERM, so that the external program fails as one that cannot be started.
// A filter holds for its thread only: the rest of the process is left as it was.
void ForbidProgramsOnThisThread() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execve, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execveat, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  FuzzCheck(prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0,
            "the installing thread may start no program");
}

const fs::path& InstallDir() {
  static const fs::path dir = ScratchDir() / "install";
  return dir;
}

uintmax_t WrittenBytes(const fs::path& dir) {
  uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    FuzzCheck(!entry.is_symlink(), "the installation makes no links");
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

}  // namespace

int FuzzInstallation(const uint8_t* data, std::size_t size) {
  const fs::path a = InstallDir() / "a";
  const fs::path c = InstallDir() / "c";
  std::error_code ignored;
  fs::remove_all(InstallDir(), ignored);
  fs::create_directories(a);
  fs::create_directories(c);
  WriteScratchFile(a / "SETUP1.PAK", data, size);
  WriteScratchFile(a / "TYP.SCE", reinterpret_cast<const uint8_t*>(kScenario), sizeof kScenario - 1);

  std::thread installing([&] {
    ForbidProgramsOnThisThread();
    DriveMap drives;
    drives.Map('A', a);
    drives.Map('C', c);
    DosServices dos(std::move(drives));
    dos.SelectDrive('C');
    Screen screen(std::make_unique<AnsweringBackend>());
    try {
      RunStartupSequence(dos, screen, "A:\\SETUP.EXE", {"/SCE:TYP.SCE"});
    } catch (const FatalError&) {
    } catch (const ProgramExit&) {
    } catch (const GaveUp&) {
    }
  });
  installing.join();

  std::size_t entries = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(InstallDir())) {
    FuzzCheck(entry.path() == a || entry.path() == c, "nothing is written beside the drives");
    ++entries;
  }
  FuzzCheck(entries == 2, "the drives stay");
  // Generated files may spell out directory names where their text names them; allow for it.
  const uintmax_t most = static_cast<uintmax_t>(kMostUnpackedPerStreamByte + 1) * 64 * size + 65536;
  FuzzCheck(WrittenBytes(c) + WrittenBytes(a) <= most + size + sizeof kScenario,
            "no more output than the package's items can carry");
  return 0;
}

}  // namespace korvant::fuzz
