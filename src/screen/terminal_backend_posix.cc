// Runs the screen on a POSIX terminal through ncursesw. Open checks that both ends are terminals;
// Start saves the locale and terminal modes, arms the terminal guard and sets up colours; Stop,
// run by the destructor, undoes these. Show centres the 80 x 25 buffer in the window, or asks for
// a larger window. Input is read raw from standard input, fed to KeyParser and queued in ready_.
// The SIGWINCH handler only sets a flag, which CheckResize acts on. Both defines must come before
// curses.h to get the wide-character API as functions.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include "screen/terminal_backend_posix.h"
#include "screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstring>

#include "screen/terminal_guard_posix.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// Turns on xterm mouse press reports with SGR encoding; the off string undoes both in reverse
// order.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1000l";

volatile std::sig_atomic_t window_resized = 0;
void OnWindowResize(int) { window_resized = 1; }

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Output must be UTF-8 even under a C or POSIX locale, so the character type is switched
// to a UTF-8 locale when the user's is not one.
bool UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && LocaleIsUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && LocaleIsUtf8()) return true;
  }
  return false;
}

std::string Capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
  // capability; both become an empty string.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

void WriteAll(const char* bytes, std::size_t length) {
  // Writes straight to the descriptor. An interrupted write is retried; any other failure, or a
  // zero-length write, gives up.
  while (length > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

std::wstring Wide(std::string_view utf8) {
  std::wstring wide;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (std::optional<char32_t> c = DecodeUtf8(utf8, pos)) wide += static_cast<wchar_t>(*c);
  }
  return wide;
}

const cchar_t* LineDrawing(LineGlyph line) {
  switch (line) {
    case LineGlyph::kHorizontal: return WACS_HLINE;
    case LineGlyph::kVertical: return WACS_VLINE;
    case LineGlyph::kTopLeft: return WACS_ULCORNER;
    case LineGlyph::kTopRight: return WACS_URCORNER;
    case LineGlyph::kBottomLeft: return WACS_LLCORNER;
    case LineGlyph::kBottomRight: return WACS_LRCORNER;
    case LineGlyph::kTeeRight: return WACS_LTEE;
    case LineGlyph::kTeeLeft: return WACS_RTEE;
    case LineGlyph::kTeeDown: return WACS_TTEE;
    case LineGlyph::kTeeUp: return WACS_BTEE;
    case LineGlyph::kCross: return WACS_PLUS;
    case LineGlyph::kLightShade:
    // Light and medium shade share the checkerboard. kNone returns nullptr, so StyleCell falls
    // back to the charset's character.
    case LineGlyph::kMediumShade: return WACS_CKBOARD;
    case LineGlyph::kBlock: return WACS_BLOCK;
    case LineGlyph::kNone: break;
  }
  return nullptr;
}

// The cell as the terminal shows it: its glyph in the terminal's charset, its colours.
void StyleCell(const Cell& cell, const TerminalCharset& charset, ColourDepth depth,
               cchar_t& styled) {
  TerminalStyle style = StyleForAttribute(cell.attr, depth);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  const auto pair = static_cast<short>(ColourPairNumber(style, depth));
  wchar_t glyph[CCHARW_MAX] = {static_cast<wchar_t>(Cp852Glyph(cell.ch)), L'\0'};
  // A UTF-8 terminal shows the code page 852 glyph itself. Otherwise the charset chooses either a
  // line-drawing character, whose own attributes getcchar merges in, or a character the terminal
  // can show.
  if (!charset.utf8()) {
    const TerminalCharset::Glyph& shown = charset.GlyphFor(cell.ch);
    if (const cchar_t* line = LineDrawing(shown.line)) {
      attr_t line_attributes = A_NORMAL;
      short ignored_pair = 0;
      getcchar(line, glyph, &line_attributes, &ignored_pair, nullptr);
      attributes |= line_attributes;
    } else {
      glyph[0] = static_cast<wchar_t>(shown.character);
      glyph[1] = L'\0';
    }
  }
  setcchar(&styled, glyph, attributes, pair, nullptr);
}

// Whether the terminal on standard output is one that a full screen can be drawn on: known
// to the terminal database and able to place the cursor. Nothing is written to it.
bool FullScreenTerminal(std::string& error) {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    error = "unknown terminal type " + (name.empty() ? std::string("(TERM is not set)") : name);
    return false;
  }
  const bool addressable = !Capability("cup").empty();
  // setupterm loaded the description only to test for "cup"; freeing it leaves newterm to load its
  // own.
  del_curterm(cur_term);
  if (!addressable) {
    error = "the terminal type " + name + " cannot place the cursor; a full-screen terminal is needed";
    return false;
  }
  return true;
}

}  // namespace

// In sanitizer builds: ncurses keeps caches of terminal strings for the life of the
// process (allocated through tsearch) that it never frees; they are not ours to leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:tsearch\nleak:libtinfo.so\nleak:libncursesw.so\n";
}

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  // If Start fails, the pointer is destroyed and Stop runs, but Stop does nothing because active_
  // is set only after newterm succeeds.
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  if (!backend->Start(error)) return nullptr;
  return backend;
}

TerminalBackend::~TerminalBackend() { Stop(); }

bool TerminalBackend::Start(std::string& error) {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  saved_locale_ = locale != nullptr ? locale : "C";
  std::setlocale(LC_CTYPE, "");
  charset_ = TerminalCharset::FromLocale();
  // A single-byte terminal keeps the user's locale, and the parser maps its bytes to code page
  // 852. A UTF-8 terminal needs a UTF-8 character locale for wide output.
  if (!charset_.utf8()) {
    parser_.ReadSingleByteCharset(charset_.typed_bytes());
  } else if (!UseUtf8Locale()) {
    std::setlocale(LC_CTYPE, saved_locale_.c_str());
    error = "no UTF-8 locale is available for the terminal output";
    return false;
  }
  if (!FullScreenTerminal(error)) {
    std::setlocale(LC_CTYPE, saved_locale_.c_str());
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &saved_modes_) != 0) {
    error = "cannot read the terminal modes";
    return false;
  }
  struct sigaction resize {};
  resize.sa_handler = OnWindowResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);  // before ncurses, which then keeps its hands off

  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    std::setlocale(LC_CTYPE, saved_locale_.c_str());
    const char* term = std::getenv("TERM");
    error = std::string("unknown terminal type ") + (term != nullptr ? term : "(TERM is not set)");
    return false;
  }
  set_term(terminal_);
  active_ = true;
  // The guard's restore string: mouse off, then the terminfo strings that turn off attributes,
  // make the cursor normal and end cursor-addressing mode. An absent capability adds nothing.
  std::string restore = "\x18" + std::string(kMouseOff) + Capability("sgr0") + Capability("cnorm") +
                        Capability("rmcup");
  terminal_guard::Arm(STDOUT_FILENO, saved_modes_, restore);

  if (has_colors()) {
    start_color();
    // Pair 0 is fixed in curses, hence one pair more than ColourPairCount. Sixteen colours are
    // preferred, then eight.
    if (COLORS >= 16 && COLOR_PAIRS >= ColourPairCount(ColourDepth::kSixteen) + 1) {
      depth_ = ColourDepth::kSixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= ColourPairCount(ColourDepth::kEight) + 1) {
      depth_ = ColourDepth::kEight;
    }
    // Each of the 256 attribute bytes sets up its pair; pair 0 is never redefined, and the loop
    // does not run while depth_ is kNone.
    for (int attribute = 0; attribute < 256 && depth_ != ColourDepth::kNone; ++attribute) {
      TerminalStyle style = StyleForAttribute(static_cast<uint8_t>(attribute), depth_);
      int pair = ColourPairNumber(style, depth_);
      if (pair > 0) init_pair(static_cast<short>(pair), style.foreground, style.background);
    }
  }
  // Mouse reporting is enabled only when terminfo lists a mouse key.
  mouse_ = !Capability("kmous").empty();
  SetModes();
  return true;
}

void TerminalBackend::SetModes() {
  cbreak();
  noecho();
  nonl();
  // Keypad off keeps ncurses from translating keys, since TakeBytes hands raw bytes to KeyParser.
  // leaveok FALSE leaves the hardware cursor where Show moves it.
  keypad(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Ctrl-C still interrupts (and the guard restores the terminal), but Ctrl-Z, Ctrl-\ and
  // flow control must not stop a running installation, and CR must arrive as CR.
  struct termios modes {};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR));
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    // VMIN 1 with VTIME 0 makes a read return as soon as one byte is there.
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    // Records these modes so that reset_prog_mode in Resume brings them back.
    def_prog_mode();
  }
  if (mouse_) WriteAll(kMouseOn, sizeof kMouseOn - 1);
}

void TerminalBackend::Stop() {
  if (!active_) return;
  active_ = false;
  if (mouse_) WriteAll(kMouseOff, sizeof kMouseOff - 1);
  curs_set(1);
  endwin();
  delscreen(terminal_);
  terminal_ = nullptr;
  // This comes after endwin so the modes saved in Start override whatever endwin leaves behind.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
  terminal_guard::Disarm();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGWINCH, &default_action, nullptr);
  std::setlocale(LC_CTYPE, saved_locale_.c_str());
}

bool TerminalBackend::TooSmall() const { return COLS < kScreenWidth || LINES < kScreenHeight; }

void TerminalBackend::PlaceScreen() {
  // Example: a 100 x 30 window gives left 10 and top 2. A too-small window gives 0, 0, but Show
  // never places the screen then.
  const int left = TooSmall() ? 0 : (COLS - kScreenWidth) / 2;
  const int top = TooSmall() ? 0 : (LINES - kScreenHeight) / 2;
  // werase clears the whole window, so the surround is redrawn only when the placement moved or
  // something marked it stale.
  if (left == left_ && top == top_ && !surround_stale_) return;
  left_ = left;
  top_ = top;
  surround_stale_ = false;
  // The cells around the screen take the desktop's colour, as if the desktop went on.
  TerminalStyle style = StyleForAttribute(kSurroundAttribute, depth_);
  wbkgdset(stdscr, COLOR_PAIR(ColourPairNumber(style, depth_)));
  werase(stdscr);
}

void TerminalBackend::ShowEnlargeRequest() {
  werase(stdscr);
  std::string request = "Zvětšete prosím okno terminálu na 80 x 25 znaků (nyní " +
                        std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
  std::wstring wide = Wide(request);
  // The request is clipped to the terminal's width, and the cursor is hidden while it shows.
  mvwaddnwstr(stdscr, 0, 0, wide.c_str(), COLS);
  curs_set(0);
  wrefresh(stdscr);
}

void TerminalBackend::Show(const ScreenBuffer& buffer) {
  // The buffer is kept even while inactive or too small, so CheckResize can redraw the latest one.
  last_shown_ = buffer;
  if (!active_) return;
  if (TooSmall()) {
    ShowEnlargeRequest();
    // The request overwrote the surround, so the next full Show must erase it again.
    surround_stale_ = true;
    return;
  }
  PlaceScreen();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      cchar_t styled;
      StyleCell(buffer.at(x, y), charset_, depth_, styled);
      // The terminal's bottom right cell reports an error but shows.
      mvwadd_wch(stdscr, top_ + y, left_ + x, &styled);
    }
  }
  const ScreenBuffer::Cursor& cursor = buffer.cursor();
  if (cursor.visible) {
    wmove(stdscr, top_ + cursor.y, left_ + cursor.x);
    curs_set(cursor.block ? 2 : 1);
  } else {
    curs_set(0);
  }
  wrefresh(stdscr);
}

void TerminalBackend::CheckResize() {
  if (!window_resized) return;
  window_resized = 0;
  struct winsize size {};
  // The new size is read from the terminal itself, and zero sizes are ignored; clearok then forces
  // a full repaint.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  surround_stale_ = true;
  if (last_shown_) Show(*last_shown_);
}

void TerminalBackend::TakeBytes(int timeout_ms) {
  struct pollfd input {STDIN_FILENO, POLLIN, 0};
  // A failed poll, as when SIGWINCH interrupts it, checks for a resize and returns with nothing
  // read.
  int waited = poll(&input, 1, timeout_ms);
  if (waited < 0) {
    CheckResize();
    return;
  }
  if (waited > 0 && (input.revents & POLLNVAL) != 0) {
    // Standard input is no longer open: no key can ever come.
    raise(SIGHUP);
    return;
  }
  // Reading continues while poll, re-asked without waiting, still reports data, so a burst of
  // bytes reaches the parser before events are taken. EINTR or EAGAIN ends the reading.
  while (waited > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    char bytes[512];
    ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The terminal went away (or cannot be read any more) without a hangup signal: end
      // as a hangup would, rather than wait for keys that cannot come.
      raise(SIGHUP);
      return;
    }
    if (n < 0) break;
    parser_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), NowMs());
    waited = poll(&input, 1, 0);
  }
  // Next gets the current time, so an Esc whose wait has passed comes out here as the Esc key.
  while (std::optional<InputEvent> event = parser_.Next(NowMs())) {
    // While the screen cannot be seen, keys would act blindly; they are dropped.
    if (TooSmall()) continue;
    if (event->kind == InputEvent::Kind::kMouseDown) {
      // Terminal coordinates become screen coordinates: with left_ 10, a press at column 12
      // becomes x 2. Presses on the surround are dropped.
      event->x -= left_;
      event->y -= top_;
      if (event->x < 0 || event->y < 0 || event->x >= kScreenWidth || event->y >= kScreenHeight) {
        continue;
      }
    }
    ready_.push_back(*event);
  }
}

std::optional<InputEvent> TerminalBackend::ReadInput(const ScreenBuffer&) {
  CheckResize();
  // Bytes are read, without waiting, only when the queue is empty, so queued events go out first
  // and in order.
  if (ready_.empty() && active_) TakeBytes(0);
  if (ready_.empty()) return std::nullopt;
  InputEvent event = ready_.front();
  ready_.pop_front();
  return event;
}

void TerminalBackend::WaitForInput(const ScreenBuffer&) {
  while (ready_.empty() && active_) {
    CheckResize();
    // With unfinished bytes, poll waits only until the parser's deadline, so a lone Esc resolves
    // without more input. A deadline of 125 with the clock at 110 gives a 15 ms wait; with no
    // deadline the wait has no limit.
    int timeout = -1;
    if (std::optional<int64_t> deadline = parser_.Deadline()) {
      int64_t left = *deadline - NowMs();
      timeout = left < 0 ? 0 : static_cast<int>(left);
    }
    TakeBytes(timeout);
  }
}

void TerminalBackend::Suspend() {
  if (!active_) return;
  if (mouse_) WriteAll(kMouseOff, sizeof kMouseOff - 1);
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes_);
  // Events queued before the handover are dropped so they cannot act after Resume.
  ready_.clear();
}

void TerminalBackend::Resume() {
  if (!active_) return;
  // reset_prog_mode brings back the modes recorded in SetModes. SetModes then runs again to
  // re-enable mouse reporting, and clearok repaints everything at the next refresh.
  reset_prog_mode();
  wrefresh(stdscr);
  SetModes();
  clearok(curscr, TRUE);
}

void TerminalBackend::Beep() {
  if (active_) beep();
}

}  // namespace korvant

namespace korvant {

// Hands out the POSIX terminal backend as a ScreenBackend, or nullptr with `error` set when
// opening fails.
std::unique_ptr<ScreenBackend> OpenTerminalScreen(std::string& error) { return TerminalBackend::Open(error); }

}  // namespace korvant
