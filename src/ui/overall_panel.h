#pragma once
// The panel across the bottom rows that shows the progress of the whole installation.

#include <string_view>

#include "views/application.h"
#include "views/static_text.h"

namespace korvant {

// Inserts into the application a frame over rows 22 to 24, the label at column 1 of row 23
// and the bar from column 26 (covering the label's last columns); returns the bar's view.
StaticText* AddOverallPanel(Application& app, std::string_view label, std::string_view bar);

}  // namespace korvant
