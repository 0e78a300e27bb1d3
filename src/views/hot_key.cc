/*
 * Reads the hot key from a "~"-marked title and tests key events against it; callers pass HotKey's
 * result to MatchesHotKey, and a 0 hot key never matches.
 */
#include "views/hot_key.h"

#include "screen/keys.h"
#include "text/strings.h"

namespace korvant {

char HotKey(std::string_view title) {
  std::size_t mark = title.find('~');
  // "A~" and "~~x" both give 0: a trailing mark or a doubled mark yields no hot key.
  if (mark == std::string_view::npos || mark + 1 >= title.size() || title[mark + 1] == '~') {
    return 0;
  }
  return UpCaseChar(title[mark + 1]);
}

bool MatchesHotKey(const Event& event, char hot_key, bool plain_letter) {
  if (event.what != evKeyDown || hot_key == 0) return false;
  uint16_t alt = AltCode(hot_key);
  if (alt != 0 && event.key_code == alt) return true;
  return plain_letter && event.char_code() != 0 &&
         UpCaseChar(static_cast<char>(event.char_code())) == hot_key;
}

int MarkedLength(std::string_view title) {
  int length = 0;
  for (char c : title) {
    if (c != '~') ++length;
  }
  return length;
}

}  // namespace korvant
