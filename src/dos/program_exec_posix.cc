/*
 * Runs a program with posix_spawnp, waits for it and turns any failure to prepare or start it into
 * a DOS error code. ExecuteProgram resolves a DOS path to a host file, uses MakeRunnable to check
 * that it is a regular ELF or "#!" file and give it the owner's exec bit, then hands it to Spawn.
 * ExecuteHostProgram skips those checks and passes the name as given, so PATH may be searched.
 * During the spawn and the wait, the installer ignores SIGINT and SIGQUIT while the child gets
 * their default handling.
 */
#include "dos/program_exec.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "dos/posix_error.h"
#include "text/cp852.h"

// Declared here so that the installer's environment can be passed unchanged to the child.
extern char** environ;

namespace korvant {
namespace {

// The command tail as host arguments: split at blanks, UTF-8.
std::vector<std::string> TailArguments(std::string_view tail) {
  // Each run of non-blank bytes becomes one argument, converted from cp852 to UTF-8; for example "
  // a  b" gives "a" and "b". Only spaces separate arguments, so a tab stays inside one.
  std::vector<std::string> arguments;
  std::size_t pos = 0;
  while (pos < tail.size()) {
    std::size_t start = tail.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    // find returns npos for the last word, and min clamps that to the tail's end.
    std::size_t end = std::min(tail.find(' ', start), tail.size());
    arguments.push_back(Cp852ToUtf8(tail.substr(start, end - start)));
    pos = end;
  }
  return arguments;
}

// SIGINT and SIGQUIT ignored for the life of the object.
class InterruptsIgnored {
 public:
  // Saves the previous dispositions so that the destructor restores exactly what was there.
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

int Spawn(const std::string& program, const std::vector<std::string>& arguments,
          const std::filesystem::path& work_dir, int* exit_status) {
  std::vector<char*> argv;
  // argv[0] is the program string itself, followed by the tail's arguments and a terminating null
  // pointer.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes to the current host directory of the current drive before the exec, and the
  // installer's own directory stays unchanged.
  posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  // The child gets default SIGINT and SIGQUIT handling and an empty signal mask. Without this it
  // would inherit the ignored dispositions that InterruptsIgnored sets, because ignored signals
  // stay ignored across exec.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // Ignoring starts before the spawn and lasts until Spawn returns, so it covers the whole wait.
  InterruptsIgnored interrupts_ignored;
  pid_t child = 0;
  int err = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself; for example ENOENT becomes file not found.
  if (err != 0) return DosErrorFromErrno(err);
  int status = 0;
  // Waits again while a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by a signal reports 128 plus the signal's number, for example 130 for SIGINT
  // (2).
  if (exit_status != nullptr) *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return kDosOk;
}

bool IsHostExecutable(int fd, int& error) {
  char head[4] = {};
  // Reads the first four bytes at offset 0 without moving the file position.
  ssize_t got = ::pread(fd, head, sizeof head, 0);
  // Set before the test so that a false result carries the bad-format code.
  error = kDosBadFormat;
  // Accepts the ELF magic, or the "#!" of a script in a file of at least two bytes; a short or
  // failed read matches neither.
  return (got >= 4 && std::memcmp(head, "\x7F" "ELF", 4) == 0) ||
         (got >= 2 && head[0] == '#' && head[1] == '!');
}

// Gives an installed host executable the owner's exec bit; running it is what was asked.
// The bit goes on the file itself, never through a symbolic link (error 5).
int MakeRunnable(const std::filesystem::path& host) {
  // Non-blocking: a FIFO in the program's place must not hold the installer.
  int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // O_NOFOLLOW makes a symbolic link fail with ELOOP, which is reported as access denied rather
  // than as the path-not-found that DosErrorFromErrno would give.
  if (fd < 0) return errno == ELOOP ? kDosAccessDenied : DosErrorFromErrno(errno);
  struct stat st {};
  int error = kDosOk;
  // Checks run in order and the first failure wins: stat, directory, non-regular file, contents,
  // then the exec bit. fchmod adds the exec bit only when it is missing and keeps the other mode
  // bits, so 0644 becomes 0744.
  if (::fstat(fd, &st) != 0) {
    error = DosErrorFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = kDosAccessDenied;
  } else if (!S_ISREG(st.st_mode)) {
    // A FIFO, device or socket is not a program and gets bad format, while a directory gets access
    // denied.
    error = kDosBadFormat;
  } else if (!IsHostExecutable(fd, error)) {
    // `error` says why.
  } else if ((st.st_mode & S_IXUSR) == 0 && ::fchmod(fd, (st.st_mode & 07777) | S_IXUSR) != 0) {
    error = DosErrorFromErrno(errno);
  } else {
    error = kDosOk;
  }
  ::close(fd);
  // The descriptor is closed on every path before the code is returned.
  return error;
}

}  // namespace

int ExecuteProgram(DosServices& dos, std::string_view program, std::string_view tail, int* exit_status) {
  if (exit_status != nullptr) *exit_status = -1;
  // GetAttributes fails for a missing program, so its DOS error is returned before any host path
  // is formed.
  if (!dos.GetAttributes(program)) return dos.LastError();
  std::optional<std::filesystem::path> host = dos.HostPath(program);
  std::optional<std::filesystem::path> work_dir = dos.CurrentHostDir();
  if (!host || !work_dir) return dos.LastError();
  if (int error = MakeRunnable(*host); error != kDosOk) return error;
  // A path with a slash is never looked up in PATH.
  return Spawn(std::filesystem::absolute(*host).string(), TailArguments(tail), *work_dir, exit_status);
}

int ExecuteHostProgram(DosServices& dos, const std::string& host_program, std::string_view tail,
                       int* exit_status) {
  if (exit_status != nullptr) *exit_status = -1;
  // An empty name is refused as file not found before anything is spawned.
  if (host_program.empty()) return kDosFileNotFound;
  std::optional<std::filesystem::path> work_dir = dos.CurrentHostDir();
  if (!work_dir) return dos.LastError();
  // The name reaches posix_spawnp unchanged, so a name without a slash is searched for in PATH.
  return Spawn(host_program, TailArguments(tail), *work_dir, exit_status);
}

}  // namespace korvant
