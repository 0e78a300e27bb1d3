#pragma once
// The screen on a real terminal through ncursesw: every byte shows as one glyph (code page
// 852 letters and box drawing, the classic graphic glyphs for control bytes), output is
// UTF-8 under a UTF-8, C or POSIX locale, colours are the nearest the terminal has, keys and mouse
// presses are parsed from the bytes the terminal sends. A locale with a single-byte charset
// gets that charset, with the terminal's own line drawing for frames and shades. A terminal larger than 80 x 25
// shows the screen centred, the cells around it in the desktop's colour, and mouse presses
// arrive in screen coordinates; a smaller one shows a request to enlarge it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "screen/key_parser.h"
#include "screen/screen_backend.h"
#include "screen/terminal_charset.h"
#include "screen/terminal_colours.h"

struct screen;

namespace korvant {

class TerminalBackend : public ScreenBackend {
 public:
  // Takes over the terminal on standard input and output. Returns nullptr and a one-line
  // reason when there is no usable terminal.
  static std::unique_ptr<TerminalBackend> Open(std::string& error);

  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Show(const ScreenBuffer& buffer) override;
  std::optional<InputEvent> ReadInput(const ScreenBuffer& buffer) override;
  void WaitForInput(const ScreenBuffer& buffer) override;
  void Suspend() override;
  void Resume() override;
  void Beep() override;

 private:
  TerminalBackend() = default;
  bool Start(std::string& error);
  void SetModes();
  void Stop();
  void TakeBytes(int timeout_ms);
  void CheckResize();
  bool TooSmall() const;
  // Centres the screen in the terminal; clears the cells around it after a change of place
  // or size.
  void PlaceScreen();
  void ShowEnlargeRequest();

  struct screen* terminal_ = nullptr;
  TerminalCharset charset_;
  std::string saved_locale_;
  struct termios saved_modes_ {};
  ColourDepth depth_ = ColourDepth::kNone;
  bool mouse_ = false;
  bool active_ = false;
  KeyParser parser_;
  std::deque<InputEvent> ready_;
  std::optional<ScreenBuffer> last_shown_;
  // The desktop's blue on grey: the colour of the cells around a centred screen.
  static constexpr uint8_t kSurroundAttribute = 0x71;
  int left_ = 0;  // where the screen's top left cell is in the terminal
  int top_ = 0;
  bool surround_stale_ = true;
};

}  // namespace korvant
