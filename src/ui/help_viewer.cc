/*
 * Shows a CR-separated text in a view that scrolls vertically and horizontally, with embedded
 * codes that switch colours. The top of the view is kept as three values that move together: a
 * byte position, a line number, and the colour state in force there. Draw replays the codes from
 * that state; ScrollDown, ScrollUp and Ctrl-Home keep the three in step. Esc, F3 and Alt-F3 store
 * the key through exit_key and post cmOK.
 */
#include "ui/help_viewer.h"

#include <algorithm>
#include <vector>

#include "screen/keys.h"
#include "text/text_buffer.h"

namespace korvant {
namespace {

struct ColourCode {
  uint8_t code;
  uint8_t attribute;
};

// A code's place in this table is also its bit in HelpColourState's flags. For example, code 1
// uses bit 0 and code 23 uses bit 6.
constexpr std::array<ColourCode, 7> kColourCodes = {{
    {1, 0x7E},   // yellow on grey
    {2, 0x7D},   // light magenta on grey
    {4, 0x7C},   // light red on grey
    {5, 0x4E},   // yellow on red
    {17, 0x1E},  // yellow on blue
    {19, 0x7A},  // light green on grey
    {23, 0x7B},  // light cyan on grey
}};

// Bytes that are not colour codes give −1, and Toggle then ignores them.
int ColourIndex(uint8_t code) {
  for (std::size_t i = 0; i < kColourCodes.size(); ++i) {
    if (kColourCodes[i].code == code) return static_cast<int>(i);
  }
  return -1;
}

constexpr std::size_t kMaxTextSize = 65535;
constexpr int kMaxOffsetEnd = 255;

}  // namespace

// A code that is off is pushed on top of the stack. A code that is on is removed from wherever it
// is, the codes above move down, and the freed slots are zeroed. Its bit is set while it is on the
// stack, so each code is there at most once and the depth never exceeds seven. For example,
// switching on 1, 4 and 2 and then toggling 4 leaves 1, 2, with attribute 0x7D.
void HelpColourState::Toggle(uint8_t code) {
  int index = ColourIndex(code);
  if (index < 0) return;
  uint8_t bit = static_cast<uint8_t>(1u << index);
  if ((flags_ & bit) != 0) {
    auto end = stack_.begin() + depth_;
    auto kept = std::remove(stack_.begin(), end, code);  // the codes above move down
    std::fill(kept, end, 0);
    depth_ = static_cast<uint8_t>(kept - stack_.begin());
    flags_ = static_cast<uint8_t>(flags_ & ~bit);
  } else {
    stack_[depth_++] = code;
    flags_ = static_cast<uint8_t>(flags_ | bit);
  }
}

uint8_t HelpColourState::Attribute() const {
  // The colour comes from the most recently switched-on code that is still on, or the normal
  // attribute when none is on.
  if (depth_ == 0) return kHelpNormalAttribute;
  return kColourCodes[ColourIndex(stack_[depth_ - 1])].attribute;
}

HelpViewer::HelpViewer(const Rect& bounds, std::string_view text, uint16_t* exit_key)
    : View(bounds), text_(text.substr(0, kMaxTextSize)), exit_key_(exit_key) {
  options_ |= ofSelectable;
  // The exit key is cleared when the viewer is built, so the caller never reads a key from an
  // earlier viewer.
  if (exit_key_ != nullptr) *exit_key_ = 0;
  // Counted here rather than in 16 bits: a text of 65535 line ends has 65536 lines.
  if (text.data() != nullptr) {
    line_count_ = static_cast<int>(std::count(text_.begin(), text_.end(), '\r')) + 1;
  }
}

void HelpViewer::Draw() {
  int width = size().x;
  int height = size().y;
  // The buffer starts as blanks in the normal attribute, so short lines and rows past the end of
  // the text show blank.
  std::vector<Cell> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                          Cell{' ', kHelpNormalAttribute});
  std::size_t pos = top_pos_;
  HelpColourState colours = top_colours_;
  // Each row consumes the bytes of one text line, up to and including its CR.
  for (int row = 0; row < height && pos < text_.size(); ++row) {
    int column = 0;
    int skipped = 0;
    uint8_t last = 0;
    while (pos < text_.size() && last != '\r') {
      last = static_cast<uint8_t>(text_[pos]);
      // Bytes from 32 upward are printable. The first offset_ of them on each line are skipped for
      // horizontal scrolling, and those past the right edge are consumed but not drawn.
      if (last >= 32 && column < width) {
        if (skipped < offset_) {
          ++skipped;
        } else {
          cells[static_cast<std::size_t>(row * width + column++)] = Cell{last, colours.Attribute()};
        }
      } else if (IsTextAttributeCode(static_cast<char>(last))) {
        colours.Toggle(last);  // also beyond the right edge
      }
      ++pos;
    }
    // The LF of a CR LF line ending is skipped so that it does not start the next row.
    if (pos < text_.size() && text_[pos] == '\n') ++pos;
  }
  for (int row = 0; row < height; ++row) {
    WriteCells(0, row, std::span<const Cell>(cells).subspan(static_cast<std::size_t>(row * width),
                                                          static_cast<std::size_t>(width)));
  }
}

// `crossed` starts at 1, so the loop stops just after the lines-th CR. For example, with lines = 1
// the first CR makes crossed 2 and ends the loop with top_pos_ after it. Codes passed on the way
// update the colours, and the walk also stops at the end of the text or once top_line_ reaches
// line_count_.
void HelpViewer::ScrollDown(int lines) {
  HelpColourState colours = top_colours_;
  int crossed = 1;
  while (top_pos_ < text_.size() && top_line_ < line_count_) {
    auto byte = static_cast<uint8_t>(text_[top_pos_]);
    if (byte == '\r') {
      ++crossed;
      ++top_line_;
    } else if (IsTextAttributeCode(static_cast<char>(byte))) {
      colours.Toggle(byte);
    }
    ++top_pos_;
    if (crossed > lines) break;
  }
  if (top_pos_ < text_.size() && text_[top_pos_] == '\n') ++top_pos_;
  top_colours_ = colours;
}

void HelpViewer::ScrollUp(int lines) {
  if (top_pos_ == 0) return;
  int crossed = 0;
  bool stopped_at_break = false;
  while (top_pos_ > 0) {
    --top_pos_;
    if (text_[top_pos_] == '\r') {
      if (++crossed > lines) {
        stopped_at_break = true;
        break;
      }
      --top_line_;
    }
  }
  if (stopped_at_break) {
    ++top_pos_;
    if (top_pos_ < text_.size() && text_[top_pos_] == '\n') ++top_pos_;
  }
  // The colours at the new top are those the text switched on before it. Toggling the
  // codes again on the way back would restore which codes are on, but not always the
  // order they were switched on in, and so not always the colour.
  top_colours_ = HelpColourState();
  for (std::size_t pos = 0; pos < top_pos_; ++pos) {
    if (IsTextAttributeCode(text_[pos])) top_colours_.Toggle(static_cast<uint8_t>(text_[pos]));
  }
}

int HelpViewer::ScrollLimit() const { return line_count_ - size().y / 3; }

void HelpViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what != evKeyDown) return;
  int height = size().y;
  int limit = ScrollLimit();
  switch (event.key_code) {
    case kbEsc:
    case kbF3:
    case kbAltF3:
      // The key is stored before cmOK is posted, so the caller can tell which key closed the
      // viewer.
      if (exit_key_ != nullptr) *exit_key_ = event.key_code;
      PutEvent(Event::Command(cmOK, this));
      break;
    case kbUp:
      ScrollUp(1);
      break;
    case kbDown:
      // Down is bounded by line_count_ rather than ScrollLimit, so it can scroll further than PgDn
      // can.
      if (top_line_ < line_count_) ScrollDown(1);
      break;
    case kbPgUp:
      ScrollUp(height);
      break;
    case kbPgDn:
      if (top_line_ < limit) ScrollDown(std::min(height, limit - top_line_));
      break;
    case kbCtrlPgDn:
    case kbCtrlEnd:
      if (top_line_ < limit) {
        offset_ = 0;
        ScrollDown(limit - top_line_);
      }
      break;
    case kbCtrlPgUp:
    case kbCtrlHome:
      // Ctrl-Home resets the position, line and colours directly, with no rescan.
      top_line_ = 1;
      top_pos_ = 0;
      top_colours_ = HelpColourState();
      offset_ = 0;
      break;
    case kbLeft:
      if (offset_ > 0) --offset_;
      break;
    case kbRight:
      // The offset plus the view width stays below 255. For example, a width of 78 allows offsets
      // up to 176.
      if (offset_ + size().x < kMaxOffsetEnd) ++offset_;
      break;
    case kbHome:
      offset_ = 0;
      break;
    default:
      break;
  }
  // Every key press is consumed and the view redrawn, including keys not handled above.
  ClearEvent(event);
  DrawView();
}

}  // namespace korvant
