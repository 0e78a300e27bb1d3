/*
 * Builds and runs the installer's message box. Bounds measures the text, cut to 255 bytes, and
 * counts the buttons the flags ask for in order to size and place the dialog. The constructor then
 * lays the text and buttons out inside those bounds. HandleEvent ends the box on yes, no and
 * retry, and opens the help text on the help button. ShowMessageBox runs the box modally and maps
 * its result.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <bit>

#include "screen/screen_buffer.h"
#include "ui/controls.h"
#include "ui/help_window.h"

namespace korvant {
namespace {

constexpr int kTopRow = 6;
constexpr int kFrameRows = 6;  // frame, blank, blank before the buttons, two button rows, frame
constexpr std::size_t kCapacity = 255;

struct BoxButton {
  const char* title;
  MessageId message;
  uint16_t command;
};

constexpr BoxButton kCancel = {"ESC-~K~onec", MessageId::kBoxQuitButton, cmCancel};
constexpr BoxButton kHelp = {"~P~omoc", MessageId::kMenuHelp, cmHelpButton};
constexpr BoxButton kRetry = {"~Z~nova", MessageId::kBoxRetryButton, cmRetry};
constexpr BoxButton kNo = {"~N~e", MessageId::kBoxNoButton, cmNo};
constexpr BoxButton kYes = {"~A~no", MessageId::kBoxYesButton, cmYes};
constexpr BoxButton kOK = {"~O~K", MessageId::kBoxOkButton, cmOK};

struct TextSize {
  int lines = 1;
  int width = 0;  // every byte counts, blanks and the centring byte too
};

// Every byte except CR widens the line. For a, b, CR, c, d, e this gives 2 lines of width 3; empty
// text gives 1 line of width 0.
TextSize Measure(std::string_view text) {
  TextSize size;
  int run = 0;
  for (char c : text) {
    if (c == '\r') {
      ++size.lines;
      run = 0;
    } else {
      size.width = std::max(size.width, ++run);
    }
  }
  return size;
}

// The help flag alone is not enough: without a help text, no help button appears.
bool HasHelpButton(uint8_t flags, bool help_text) { return (flags & mbHelp) != 0 && help_text; }

int ButtonCount(uint8_t flags, bool help_button) {
  // For example, retry and cancel plus a help button give 3.
  return std::popcount(static_cast<unsigned>(flags & (mbRetry | mbCancel | mbOK | mbYes | mbNo))) +
         (help_button ? 1 : 0);
}

}  // namespace

Rect MessageDialog::Bounds(std::string_view text, uint8_t flags, bool help_button) {
  TextSize size = Measure(text);
  int buttons = ButtonCount(flags, help_button);
  // For example, two buttons need 33 columns. A 30-byte line gives 38 > 33, so the width becomes
  // 36.
  int width = 14 * buttons + 5;
  if (size.width + 8 > width) width = size.width + 6;
  // Oversized boxes are clamped to the screen; the text is then cut.
  width = std::min(width, kScreenWidth - 1);
  int height = std::min(size.lines + kFrameRows, kScreenHeight);
  // For a box taller than the screen height minus 6, the top moves up so the box stays on the
  // screen.
  int top = std::min(kTopRow, kScreenHeight - height);
  int left = (kScreenWidth - width) / 2;
  // The right edge is one past width, so size().x in the constructor is width + 1.
  return Rect(left, top, left + width + 1, top + height);
}

MessageDialog::MessageDialog(UiContext& ui, std::string_view title, std::string_view text,
                             uint8_t flags)
    : Dialog(Bounds(text.substr(0, kCapacity), flags, HasHelpButton(flags, ui.HasHelpBuffer())),
             std::string(title.substr(0, kCapacity))),
      ui_(ui) {
  text = text.substr(0, kCapacity);
  // Computed the same way as for Bounds, so the layout matches the size chosen there.
  bool help_button = HasHelpButton(flags, ui.HasHelpBuffer());
  int buttons = ButtonCount(flags, help_button);
  int width = size().x;
  // The rows left after the frame rows are the text rows. A box clamped to the screen cuts its
  // text here.
  int text_rows = size().y - kFrameRows;
  AddStaticText(*this, text, 3, 2, width - 3, text_rows + 2);

  // Spreads the buttons evenly: width 34 with 2 buttons gives a gap of (34 - 22) / 3 = 4.
  int gap = (width - 11 * buttons) / (buttons + 1);
  Rect rect(gap, text_rows + 3, gap + 13, text_rows + 5);
  auto add = [&](const BoxButton& button, uint8_t button_flags, int dx) {
    AddButton(*this, rect, ui.messages.FormatMessage(button.title, button.message), button.command,
              button_flags, dx, 0);
  };
  // Buttons are added left to right in this fixed order, and OK, added last, is the default.
  if ((flags & mbCancel) != 0) add(kCancel, bfNormal, gap + 10);
  if (help_button) add(kHelp, bfNormal, gap + 10);
  // Cancel and help use 13 columns, and the buttons after them use 11.
  rect.Grow(-1, 0);
  if ((flags & mbRetry) != 0) add(kRetry, bfNormal, gap + 10);
  if ((flags & mbNo) != 0) add(kNo, bfNormal, gap + 10);
  if ((flags & mbYes) != 0) add(kYes, bfNormal, 11);
  if ((flags & mbOK) != 0) add(kOK, bfDefault, 0);
}

void MessageDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.command) {
    case cmYes:
    case cmNo:
    case cmRetry:
      // Yes, no and retry end the box with their own command as its result.
      EndModal(event.command);
      ClearEvent(event);
      break;
    case cmHelpButton: {
      ClearEvent(event);
      // Built once, on first use.
      static const std::string kHelpTitle = Cp852Literal("Text nápovědy    <ESC> konec");
      ShowHelpText(ui_, ui_.messages.FormatMessage(kHelpTitle, MessageId::kHelpStatus));
      break;
    }
    default:
      break;
  }
}

Command ShowMessageBox(UiContext& ui, std::string_view title, std::string_view text,
                       uint8_t flags) {
  MessageDialog dialog(ui, title, text, flags);
  auto result = static_cast<Command>(ui.app.ExecView(dialog));
  if ((flags & 0xD7) == 0) result = cmYes;  // only yes (and help) was asked for
  // With flags 0, both tests hold and the later one wins, giving cmOK.
  if ((flags & 0xDB) == 0) result = cmOK;   // only OK (and help) was asked for
  return result;
}

}  // namespace korvant
