#pragma once
// The about box: the product and its version, who made it and what it is.

#include <string>

#include "ui/ui_context.h"

namespace korvant {

struct AboutTexts {
  std::string title;
  std::string text;  // three centred lines
};

// The texts as shown: recoded for the FontKind, never taken from the catalogue.
AboutTexts AboutBoxTexts(const Messages& messages);

// Shows the about box with an OK button.
void ShowAbout(UiContext& ui);

}  // namespace korvant
