/*
 * Writes cells and attributes to a Windows console so that they show even on wine's console, which
 * is detected once per process by the presence of an ntdll export. On wine each write is done
 * twice, first with the unseen bit flipped in every cell and then as wanted; elsewhere it is
 * written once.
 */
#include "screen/console_drawing_win32.h"

namespace korvant {
namespace {

constexpr WORD kUnseenBit = COMMON_LVB_GRID_HORIZONTAL;

}  // namespace

bool IsWineConsole() {
  static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

void WriteCellsDrawn(HANDLE output, CHAR_INFO* cells, COORD size, SMALL_RECT area) {
  if (IsWineConsole()) {
    const int count = size.X * size.Y;
    for (int i = 0; i < count; ++i) cells[i].Attributes ^= kUnseenBit;
    SMALL_RECT first = area;
    WriteConsoleOutputW(output, cells, size, {0, 0}, &first);
    // Flipping the bit a second time leaves the caller's cells as they came in.
    for (int i = 0; i < count; ++i) cells[i].Attributes ^= kUnseenBit;
  }
  WriteConsoleOutputW(output, cells, size, {0, 0}, &area);
}

void FillAttributeDrawn(HANDLE output, WORD attribute, DWORD count, COORD start) {
  DWORD written = 0;
  if (IsWineConsole()) FillConsoleOutputAttribute(output, attribute ^ kUnseenBit, count, start, &written);
  FillConsoleOutputAttribute(output, attribute, count, start, &written);
}

}  // namespace korvant
