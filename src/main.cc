/*
 * Wraps argc and argv in ProgramArguments; ProgramEntry's result is the exit status.
 */
#include "app/program_entry.h"
#include "dos/program_arguments.h"

int main(int argc, char** argv) { return korvant::ProgramEntry(korvant::ProgramArguments(argc, argv)); }
