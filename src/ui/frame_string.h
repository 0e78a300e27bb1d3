#pragma once
// A box frame as one string of single-line box characters, to be shown in a static text
// exactly `width` columns wide, which breaks it into `height` rows.

#include <string>

namespace korvant {

// width x height characters (at most 255): corners, vertical lines at both ends of the
// middle rows, horizontal lines everywhere else (views placed inside cover the middle).
std::string FrameString(int width, int height);

}  // namespace korvant
