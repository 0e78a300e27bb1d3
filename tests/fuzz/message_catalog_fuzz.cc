// The message catalogue reader: any KORVANT.MSG gives a loaded catalogue whose numbers rise
// from 1 to 255 and whose texts fit 251 bytes, and every text it defines is shown (with
// its markers and an argument) in at most 255 bytes.

#include <string>

#include "dos/dos_file.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "startup/message_catalog.h"
#include "startup/messages.h"

namespace korvant::fuzz {

int FuzzMessageCatalog(const uint8_t* data, std::size_t size) {
  DosFile file = MemoryFile(data, size);
  Messages messages;
  messages.catalog = ReadMessageCatalog(file);
  FuzzCheck(messages.catalog.loaded, "a readable catalogue is loaded");
  int last = 0;
  for (const CatalogEntry& entry : messages.catalog.entries) {
    FuzzCheck(entry.number > last, "catalogue numbers rise");
    FuzzCheck(entry.text.size() <= 251, "a catalogue text fits 251 bytes");
    last = entry.number;
  }
  // Each font kind recodes differently; the last byte of the file picks one.
  messages.font_kind = size > 0 ? data[size - 1] % 3 : 0;
  for (const CatalogEntry& entry : messages.catalog.entries) {
    std::string shown = messages.Text(static_cast<MessageId>(entry.number), "C:\\ARGUMENT$|");
    FuzzCheck(shown.size() <= 255, "a shown message fits 255 bytes");
  }
  return 0;
}

}  // namespace korvant::fuzz
