/*
 * Builds a single-line box frame as one string of width × height box-drawing bytes, row after row.
 */
#include "ui/frame_string.h"

namespace korvant {
namespace {

constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr int kCapacity = 255;

}  // namespace

std::string FrameString(int width, int height) {
  // A size of zero, a negative size or more than 255 cells gives an empty string. For example, 20
  // × 13 = 260 gives nothing, while 20 × 12 = 240 gives a frame.
  if (width < 1 || height < 1 || width * height > kCapacity) return std::string();
  auto at = [width](int row, int column) { return static_cast<std::size_t>(row * width + column); };
  // at(height, 0) equals width × height, the full length, and every cell starts as a horizontal
  // line.
  std::string frame(at(height, 0), kHorizontal);
  // Only rows strictly between the first and the last get side lines, so heights of 1 and 2 have
  // none.
  for (int row = 1; row + 1 < height; ++row) {
    frame[at(row, 0)] = kVertical;
    frame[at(row, width - 1)] = kVertical;
  }
  // The corners are written after the sides. When width or height is 1, the corners fall on the
  // same cells and the later writes win.
  frame[at(0, 0)] = kTopLeft;
  frame[at(0, width - 1)] = kTopRight;
  frame[at(height - 1, 0)] = kBottomLeft;
  frame[at(height - 1, width - 1)] = kBottomRight;
  return frame;
}

}  // namespace korvant
