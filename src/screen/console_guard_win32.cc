/*
 * Keeps, process-wide, how the console was before the program took it, and puts it back from every
 * way the program can end. Save records the input mode and the shown buffer (on wine also its
 * visible cells and cursor) and installs the handlers once; Arm enables restoring. RestoreNow is
 * called by the backend and by each handler, and does its work at most once per arming because it
 * swaps the armed flag off atomically.
 */
#include "screen/console_guard_win32.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <vector>

#include "screen/console_drawing_win32.h"

namespace korvant::console_guard {
namespace {

struct SavedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  HANDLE output = INVALID_HANDLE_VALUE;
  // Wine's console only: what the shown buffer held, to be written back.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  CONSOLE_CURSOR_INFO cursor{};
  // Row by row, each row as wide as the saved window; empty means there is nothing to write back.
  std::vector<CHAR_INFO> visible;
};

SavedConsole g_saved;
// Atomic because the control handler runs on a thread of its own.
std::atomic<bool> g_armed{false};
std::terminate_handler g_previous_terminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;

SHORT Width(const SMALL_RECT& area) { return static_cast<SHORT>(area.Right - area.Left + 1); }
SHORT Height(const SMALL_RECT& area) { return static_cast<SHORT>(area.Bottom - area.Top + 1); }

void SaveVisibleCells() {
  g_saved.visible.clear();
  // When the buffer cannot be read, nothing is kept and the write-back does nothing.
  if (!GetConsoleScreenBufferInfo(g_saved.output, &g_saved.info)) return;
  GetConsoleCursorInfo(g_saved.output, &g_saved.cursor);
  const SMALL_RECT window = g_saved.info.srWindow;
  // A window of 80 by 25 cells, for example, gives 2000 cells.
  g_saved.visible.resize(static_cast<std::size_t>(Width(window)) * static_cast<std::size_t>(Height(window)));
  // Row by row: a console reads only so much at once.
  for (SHORT y = 0; y < Height(window); ++y) {
    SMALL_RECT row{window.Left, static_cast<SHORT>(window.Top + y), window.Right, static_cast<SHORT>(window.Top + y)};
    if (!ReadConsoleOutputW(g_saved.output, &g_saved.visible[static_cast<std::size_t>(y) * Width(window)],
                            {Width(window), 1}, {0, 0}, &row)) {
      // One failed row drops them all, so a partial picture is never written back.
      g_saved.visible.clear();
      return;
    }
  }
}

void WriteBackVisibleCells() {
  if (g_saved.visible.empty()) return;
  const SMALL_RECT window = g_saved.info.srWindow;
  for (SHORT y = 0; y < Height(window); ++y) {
    SMALL_RECT row{window.Left, static_cast<SHORT>(window.Top + y), window.Right, static_cast<SHORT>(window.Top + y)};
    WriteCellsDrawn(g_saved.output, &g_saved.visible[static_cast<std::size_t>(y) * Width(window)], {Width(window), 1},
                    row);
  }
  SetConsoleTextAttribute(g_saved.output, g_saved.info.wAttributes);
  SetConsoleCursorInfo(g_saved.output, &g_saved.cursor);
  SetConsoleCursorPosition(g_saved.output, g_saved.info.dwCursorPosition);
}

BOOL WINAPI RestoreOnControl(DWORD event) {
  RestoreNow();
  // Ctrl-C and Ctrl-Break end the program as an interrupt, never as a success (wine's own
  // default ending would report 0). Closing the console and the end of the session take the
  // console's default ending.
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
  // FALSE hands the event on to the next handler, and in the end to the console's default.
  return FALSE;
}

LONG WINAPI RestoreOnCrash(EXCEPTION_POINTERS* exception) {
  RestoreNow();
  // Chains to the filter that was there before, so its handling still happens.
  return g_previous_filter != nullptr ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void RestoreOnTerminate() {
  RestoreNow();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  // Ends the process even when the previous handler returns.
  std::abort();
}

void RestoreAtExit() { RestoreNow(); }

void InstallHandlers() {
  // Guards against chaining the handlers onto themselves when Save is called again.
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetConsoleCtrlHandler(RestoreOnControl, TRUE);
  g_previous_filter = SetUnhandledExceptionFilter(RestoreOnCrash);
  g_previous_terminate = std::set_terminate(RestoreOnTerminate);
  std::atexit(RestoreAtExit);
}

}  // namespace

void Save(HANDLE input, HANDLE shown_output) {
  // Disarmed first, so a handler that runs while the state is being rewritten restores nothing
  // half saved.
  g_armed = false;
  g_saved.input = input;
  GetConsoleMode(input, &g_saved.input_mode);
  g_saved.output = shown_output;
  if (IsWineConsole()) SaveVisibleCells();
  InstallHandlers();
}

void Arm() { g_armed = true; }

bool Armed() { return g_armed; }

void RestoreNow() {
  // The exchange lets only one caller restore, even when handlers on two threads race.
  if (!g_armed.exchange(false)) return;
  SetConsoleMode(g_saved.input, g_saved.input_mode);
  SetConsoleActiveScreenBuffer(g_saved.output);
  // On wine, making the buffer active does not redraw it, so its cells are written back by hand.
  if (IsWineConsole()) WriteBackVisibleCells();
}

}  // namespace korvant::console_guard
