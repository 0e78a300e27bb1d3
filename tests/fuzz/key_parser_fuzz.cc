// The key-sequence parser: whatever bytes a terminal sends, in whatever pieces and with
// whatever pauses, give events that each use up at least one byte, mouse presses on cells
// of the screen's quadrant, and nothing left unfinished once the wait for the rest is over.
//
// The input is a list of pieces: a length byte, the milliseconds waited before the piece
// arrives, then the piece's bytes.

#include <algorithm>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "screen/key_parser.h"

namespace korvant::fuzz {
namespace {

void CheckEvent(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::kMouseDown) {
    FuzzCheck(event.x >= 0 && event.y >= 0, "a mouse press lies on a cell from column and row 0");
    FuzzCheck(event.button <= 2, "a mouse press names the left, middle or right button");
  }
}

}  // namespace

int FuzzKeyParser(const uint8_t* data, std::size_t size) {
  KeyParser parser;
  int64_t now = 0;
  std::size_t fed = 0;
  std::size_t events = 0;
  auto drain = [&] {
    while (auto event = parser.Next(now)) {
      CheckEvent(*event);
      ++events;
      FuzzCheck(events <= fed, "every event uses up at least one byte");
    }
  };
  std::size_t pos = 0;
  while (pos + 2 <= size) {
    std::size_t length = std::min<std::size_t>(data[pos], size - pos - 2);
    now += data[pos + 1];
    parser.Feed(std::string_view(reinterpret_cast<const char*>(data + pos + 2), length), now);
    fed += length;
    pos += 2 + length;
    drain();
  }
  // Once the wait is over, every byte left is resolved; each round resolves at least one.
  for (std::size_t rounds = 0; auto deadline = parser.Deadline(); ++rounds) {
    FuzzCheck(rounds <= fed, "bytes left unfinished are resolved once their wait is over");
    now = std::max(now, *deadline);
    drain();
  }
  return 0;
}

}  // namespace korvant::fuzz
