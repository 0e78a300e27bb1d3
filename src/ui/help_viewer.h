#pragma once
// A scrollable view of a help text: lines end with CR (an LF after it is skipped), the
// colour codes 1, 2, 4, 5, 17, 19 and 23 switch colours on and off and take no room, other
// bytes below 32 are not shown. It takes every key while focused.

#include <array>
#include <cstdint>
#include <string_view>

#include "views/view.h"

namespace korvant {

// Which colour codes are on, in the order they were switched on. The drawing colour
// belongs to the code switched on last that is still on.
class HelpColourState {
 public:
  // Switches the code off when it is on (wherever it stands), else on.
  void Toggle(uint8_t code);
  // The attribute to draw with: the colour of the latest code on, or black on grey.
  uint8_t Attribute() const;
  // Bit 0 for code 1, bit 1 for 2, bit 2 for 4, bit 3 for 5, bit 4 for 17, bit 5 for 19,
  // bit 6 for 23.
  uint8_t flags() const { return flags_; }
  int depth() const { return depth_; }

  friend bool operator==(const HelpColourState&, const HelpColourState&) = default;

 private:
  uint8_t flags_ = 0;
  uint8_t depth_ = 0;
  std::array<uint8_t, 7> stack_{};
};

inline constexpr uint8_t kHelpNormalAttribute = 0x70;

class HelpViewer : public View {
 public:
  // `text` must outlive the viewer. Creating a viewer sets *exit_key (HelpExitKey) to 0.
  HelpViewer(const Rect& bounds, std::string_view text, uint16_t* exit_key);

  void Draw() override;
  // Esc, F3 and Alt-F3 store the key in *exit_key and send cmOK; Up, Down, PgUp, PgDn,
  // Ctrl-PgUp/Home, Ctrl-PgDn/End, Left, Right and Home scroll.
  void HandleEvent(Event& event) override;

  void ScrollDown(int lines);
  void ScrollUp(int lines);

  int line_count() const { return line_count_; }
  int top_line() const { return top_line_; }
  int horizontal_offset() const { return offset_; }

 private:
  int ScrollLimit() const;

  std::string_view text_;
  int line_count_ = 0;
  int top_line_ = 1;
  std::size_t top_pos_ = 0;  // where the top line starts in the text
  int offset_ = 0;
  HelpColourState top_colours_;  // the colours in force at top_pos_
  uint16_t* exit_key_;
};

}  // namespace korvant
