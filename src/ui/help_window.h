#pragma once
// The help window: a dialog holding one help viewer, sized to its text and title.

#include <cstdint>
#include <string>
#include <string_view>

#include "views/window.h"
#include "ui/help_viewer.h"
#include "ui/ui_context.h"

namespace korvant {

class HelpWindow : public Dialog {
 public:
  // The viewer fills the window inside its frame and sets *exit_key to 0.
  HelpWindow(const Rect& bounds, std::string title, std::string_view text, uint16_t* exit_key);
  HelpViewer* viewer() const { return viewer_; }

 private:
  HelpViewer* viewer_;
};

struct TextMeasure {
  int lines = 0;  // LineCount of the text
  int width = 0;  // the widest visible line, looking no further than a line of 70
};

TextMeasure MeasureText(std::string_view text);

// Shows the general help text in a help window under the title, modally, and returns when
// it is closed; ui.help_exit_key then tells how. Without a help text the window is empty
// and as wide as the title needs.
void ShowHelpText(UiContext& ui, std::string_view title);

}  // namespace korvant
