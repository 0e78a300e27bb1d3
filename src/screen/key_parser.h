#pragma once
// Turns the bytes a terminal sends into key codes and mouse presses. Pure: the caller hands
// in the time, so an Esc that starts nothing is told from the start of a sequence without
// the parser reading a clock.
//
// Understands UTF-8 characters (converted to code page 852), control keys, the escape
// sequences of xterm, rxvt, the Linux console, screen and tmux (CSI, SS3, modifier
// parameters), Alt+key as Esc followed by the key, and xterm mouse reports (SGR and X10).

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "screen/input_event.h"

namespace korvant {

class KeyParser {
 public:
  // How long a lone Esc (or an unfinished sequence) waits for the rest, in milliseconds.
  static constexpr int64_t kEscapeTimeoutMs = 25;

  // Adds bytes that arrived at `now_ms`.
  void Feed(std::string_view bytes, int64_t now_ms);

  // The next complete event, if any. Bytes that stayed unfinished for kEscapeTimeoutMs are
  // resolved at `now_ms` (a lone Esc becomes the Esc key).
  std::optional<InputEvent> Next(int64_t now_ms);

  // When unfinished bytes will be resolved, or nullopt when none wait.
  std::optional<int64_t> Deadline() const;

  // The terminal sends a single-byte charset instead of UTF-8: a byte of 0x80 or above is
  // the code page 852 byte `typed[byte]` (dropped when that has none).
  void ReadSingleByteCharset(const std::array<std::optional<unsigned char>, 256>& typed) {
    single_byte_ = typed;
  }

 private:
  enum class Result { kEvent, kIgnored, kIncomplete };
  Result ParseOne(bool final, InputEvent& event, std::size_t& used) const;
  Result ParseEscape(bool final, InputEvent& event, std::size_t& used) const;
  Result ParseCsi(std::size_t start, uint8_t extra_modifiers, InputEvent& event,
                  std::size_t& used) const;
  Result ParseSs3(std::size_t start, uint8_t extra_modifiers, InputEvent& event,
                  std::size_t& used) const;
  Result ParseUtf8(bool final, InputEvent& event, std::size_t& used) const;
  Result ParseSingleByte(InputEvent& event) const;

  std::string pending_;
  int64_t pending_since_ = 0;
  int64_t last_feed_ms_ = 0;
  std::optional<std::array<std::optional<unsigned char>, 256>> single_byte_;
};

}  // namespace korvant
