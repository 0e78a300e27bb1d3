#pragma once
// Writing cells to a Windows console so that they are seen.
//
// Wine's console on a Unix terminal draws only the cells that a write changes, and nothing
// when the active buffer switches: a buffer made active again goes on showing what the other
// one left on the terminal. There every cell is written twice, first with a bit that changes
// nothing on the screen (the grid line of double-byte code pages), so that all of them are
// drawn. Windows' own consoles show the active buffer whole and are written once.

#include <windows.h>

namespace korvant {

// Whether the console is wine's, with the habits above (and one more: the standard output
// handle stands for whichever buffer is active, so making it active again does nothing).
bool IsWineConsole();

// Writes `cells` (size.X by size.Y) onto `area` of `output` so that the console draws every
// one of them. The cells are left as they were.
void WriteCellsDrawn(HANDLE output, CHAR_INFO* cells, COORD size, SMALL_RECT area);

// Sets the attribute of `count` cells from `start`, drawn likewise.
void FillAttributeDrawn(HANDLE output, WORD attribute, DWORD count, COORD start);

}  // namespace korvant
