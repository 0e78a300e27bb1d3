// The screen on a Windows console: a screen buffer of its own (the console's alternate
// screen), written whole with WriteConsoleOutputW, and input read with ReadConsoleInputW. The
// DOS attribute byte is the console's attribute word bit for bit (blue, green, red, intensity;
// the same for the background, whose high bit is a bright background as with blink off).
// Every byte shows as the glyph of code page 852.
//
// The console's modes and its active buffer belong to the console, not to the program, and
// outlive it: the guard puts them back on every way out.

#include <windows.h>

#include <algorithm>
#include <memory>

#include "screen/console_drawing_win32.h"
#include "screen/console_guard_win32.h"
#include "screen/console_keys.h"
#include "screen/terminal.h"
#include "text/cp852.h"

namespace korvant {
namespace {

class ConsoleBackend : public ScreenBackend {
 public:
  static std::unique_ptr<ScreenBackend> Open(std::string& error) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD input_mode = 0, output_mode = 0;
    if (!GetConsoleMode(input, &input_mode) || !GetConsoleMode(output, &output_mode)) {
      error = "standard input and output are not a console";
      return nullptr;
    }
    HANDLE screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
      error = "the console gives no screen buffer";
      return nullptr;
    }
    console_guard::Save(input, output);
    auto backend = std::unique_ptr<ConsoleBackend>(new ConsoleBackend(input, screen));
    backend->TakeConsole();
    return backend;
  }

  ~ConsoleBackend() override {
    console_guard::RestoreNow();
    CloseHandle(screen_);
  }

  void Show(const ScreenBuffer& buffer) override {
    last_shown_ = buffer;
    // Not once the console is given back, also by the guard on another thread.
    if (!active_ || !console_guard::Armed()) return;
    Place();
    CHAR_INFO cells[kScreenWidth * kScreenHeight];
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const Cell& cell = buffer.at(x, y);
        CHAR_INFO& shown = cells[y * kScreenWidth + x];
        shown.Char.UnicodeChar = static_cast<WCHAR>(Cp852Glyph(cell.ch));
        shown.Attributes = cell.attr;
      }
    }
    SMALL_RECT area{static_cast<SHORT>(left_), static_cast<SHORT>(top_),
                    static_cast<SHORT>(left_ + kScreenWidth - 1), static_cast<SHORT>(top_ + kScreenHeight - 1)};
    if (redraw_due_) {
      WriteCellsDrawn(screen_, cells, {kScreenWidth, kScreenHeight}, area);
      redraw_due_ = false;
    } else {
      WriteConsoleOutputW(screen_, cells, {kScreenWidth, kScreenHeight}, {0, 0}, &area);
    }
    const ScreenBuffer::Cursor& cursor = buffer.cursor();
    CONSOLE_CURSOR_INFO info{static_cast<DWORD>(cursor.block ? 100 : 15), cursor.visible ? TRUE : FALSE};
    SetConsoleCursorInfo(screen_, &info);
    if (cursor.visible) {
      SetConsoleCursorPosition(screen_, {static_cast<SHORT>(left_ + cursor.x), static_cast<SHORT>(top_ + cursor.y)});
    }
  }

  std::optional<InputEvent> ReadInput(const ScreenBuffer&) override {
    for (;;) {
      DWORD waiting = 0;
      if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return std::nullopt;
      INPUT_RECORD record;
      DWORD got = 0;
      if (!ReadConsoleInputW(input_, &record, 1, &got) || got == 0) return std::nullopt;
      if (std::optional<InputEvent> event = Translate(record)) return event;
    }
  }

  void WaitForInput(const ScreenBuffer& buffer) override {
    Show(buffer);
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(input_, &waiting) && waiting == 0) {
      // A console that keeps its buffer when its window is made larger or smaller reports
      // nothing: the window is looked at while waiting, and the screen placed anew.
      if (WaitForSingleObject(input_, kWindowCheckMs) == WAIT_TIMEOUT && WindowChanged()) Show(buffer);
    }
  }

  void Suspend() override {
    active_ = false;
    console_guard::RestoreNow();
  }

  void Resume() override { TakeConsole(); }

  void Beep() override { MessageBeep(MB_OK); }

 private:
  ConsoleBackend(HANDLE input, HANDLE screen) : input_(input), screen_(screen) {}

  void TakeConsole() {
    // Keys as keys: no line editing, no echo; mouse and window size reports on; the
    // console's own text selection off so that clicks arrive. Ctrl-C stays the console's:
    // it ends the program as it does on a terminal, and the guard puts the console back.
    DWORD mode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;
    SetConsoleMode(input_, mode);
    SetConsoleActiveScreenBuffer(screen_);
    console_guard::Arm();
    active_ = true;
    redraw_due_ = true;
    surround_stale_ = true;
    if (last_shown_) Show(*last_shown_);
  }

  bool WindowChanged() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return false;
    const SMALL_RECT& now = info.srWindow;
    return now.Left != window_.Left || now.Top != window_.Top || now.Right != window_.Right ||
           now.Bottom != window_.Bottom;
  }

  // Keeps the buffer as large as the window and at least the screen, and centres the screen
  // in a larger window.
  void Place() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen_, &info)) return;
    window_ = info.srWindow;
    int width = info.srWindow.Right - info.srWindow.Left + 1;
    int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    COORD wanted{static_cast<SHORT>(std::max(width, kScreenWidth)), static_cast<SHORT>(std::max(height, kScreenHeight))};
    if (wanted.X != info.dwSize.X || wanted.Y != info.dwSize.Y) {
      SetConsoleScreenBufferSize(screen_, wanted);
      surround_stale_ = true;
    }
    int left = info.srWindow.Left + std::max(0, (width - kScreenWidth) / 2);
    int top = info.srWindow.Top + std::max(0, (height - kScreenHeight) / 2);
    if (left != left_ || top != top_) surround_stale_ = true;
    left_ = left;
    top_ = top;
    if (surround_stale_) {
      // The desktop's blue on grey around the screen.
      DWORD written = 0;
      DWORD cells = static_cast<DWORD>(wanted.X) * static_cast<DWORD>(wanted.Y);
      FillConsoleOutputCharacterW(screen_, L' ', cells, {0, 0}, &written);
      FillAttributeDrawn(screen_, kSurroundAttribute, cells, {0, 0});
      surround_stale_ = false;
    }
  }

  std::optional<InputEvent> Translate(const INPUT_RECORD& record) {
    switch (record.EventType) {
      case KEY_EVENT: {
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (!key.bKeyDown) return std::nullopt;
        DWORD state = key.dwControlKeyState;
        ConsoleKey pressed{key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar),
                           (state & SHIFT_PRESSED) != 0, (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                           (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
        uint16_t code = KeyCodeOf(pressed);
        if (code == 0) return std::nullopt;
        return InputEvent::Key(code);
      }
      case MOUSE_EVENT: {
        const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
        if (mouse.dwEventFlags != 0 && mouse.dwEventFlags != DOUBLE_CLICK) return std::nullopt;
        DWORD pressed = mouse.dwButtonState & ~buttons_down_;
        buttons_down_ = mouse.dwButtonState;
        int x = mouse.dwMousePosition.X - left_;
        int y = mouse.dwMousePosition.Y - top_;
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return std::nullopt;
        if (pressed & FROM_LEFT_1ST_BUTTON_PRESSED) return InputEvent::MouseDown(x, y, 0);
        if (pressed & FROM_LEFT_2ND_BUTTON_PRESSED) return InputEvent::MouseDown(x, y, 1);
        if (pressed & RIGHTMOST_BUTTON_PRESSED) return InputEvent::MouseDown(x, y, 2);
        return std::nullopt;
      }
      case WINDOW_BUFFER_SIZE_EVENT:
        surround_stale_ = true;
        redraw_due_ = true;
        if (last_shown_) Show(*last_shown_);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  static constexpr WORD kSurroundAttribute = 0x71;
  static constexpr DWORD kWindowCheckMs = 250;
  HANDLE input_;
  HANDLE screen_;
  bool active_ = false;
  std::optional<ScreenBuffer> last_shown_;
  DWORD buttons_down_ = 0;
  SMALL_RECT window_{};  // the console window's place in the buffer when last placed
  int left_ = 0;
  int top_ = 0;
  bool surround_stale_ = true;
  bool redraw_due_ = true;  // the console may show other cells than the buffer holds
};

}  // namespace

std::unique_ptr<ScreenBackend> OpenTerminalScreen(std::string& error) { return ConsoleBackend::Open(error); }

}  // namespace korvant
