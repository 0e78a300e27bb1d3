#include "package/console_font.h"

#include "package/package_header.h"

namespace korvant {

void LoadConsoleFont(PackageReader& reader, uint8_t& font_kind) {
  std::string font;
  ReadPackedBlob(reader, font);
  // The font would go into the character generator when it has the right size and the
  // start-up found a 14- or 16-line text font. A host terminal has no character generator
  // (FontHeight is 0), so the texts are always shown as stored.
  font_kind = 0;
}

}  // namespace korvant
