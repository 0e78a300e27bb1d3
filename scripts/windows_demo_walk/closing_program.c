/* The program a package of the demo walk runs at the end of its installation on Windows: it
   writes a line on the console the installer has handed over, waits a moment so that the line
   can be seen, and ends with a code of its own, which the installer does not look at. */
#include <stdio.h>
#include <windows.h>

int main(void) {
  printf("The closing program has the console.\n");
  fflush(stdout);
  Sleep(2000);
  return 3;
}
