#pragma once
// The message catalogue: an optional text file KORVANT.MSG beside the program whose
// numbered lines replace the built-in message texts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "startup/messages.h"

namespace korvant {

// Reads ProgramDir + "\KORVANT.MSG". A file that cannot be opened, or an input/output error
// while reading it, gives a catalogue that is not loaded (every message shows its default);
// otherwise the catalogue is loaded, also when no line defined a message.
MessageCatalog LoadMessageCatalog(DosServices& dos, std::string_view program_dir);
// The same, with the file opened by `open`.
MessageCatalog LoadMessageCatalog(const FileOpener& open, std::string_view program_dir);

// Builds a catalogue from an open catalogue file, read from its start.
MessageCatalog ReadMessageCatalog(DosFile& file);

// Builds a catalogue from the lines `next_line` yields until kEnd; kError leaves it not
// loaded and drops the lines read before.
MessageCatalog ReadMessageCatalog(
    const std::function<TextLineReader::Result(std::string& line)>& next_line);

// The entry one catalogue line defines, given the number of the last accepted line (0
// before the first); nullopt when the line defines nothing (too short, no number in
// columns 1 to 3, number not above the last one or above 255).
std::optional<CatalogEntry> ParseCatalogLine(std::string_view line, uint8_t last_number);

}  // namespace korvant
