// The end of a program: Halt, the run-time error stop, the hooks that run
// first, and steps that end alone. Below the file services, which stop
// the program when a record cannot be read or written.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Thrown by Halt to unwind to RunProgram, which turns it into the exit code.
struct ProgramExit {
  int code;
};

// Ends the program with the exit code (0..255): runs the hooks, flushes the
// console and unwinds to RunProgram, the same in tests and in a real run,
// so what is open on the way closes. RunMain then removes new files that
// were not committed.
[[noreturn]] void Halt(int code);

// The run-time error stop: one line on standard error, such as
// "Runtime error 100: disk read error reading FD.Sys", and the error
// number as exit code. `detail` says what was being done ("reading FD.Sys").
[[noreturn]] void RunError(int code, std::string_view detail = {});

// Runs one step of a program that goes on after it (a watch making one
// update per change): a Halt or a run-time error stop inside the step ends
// that step alone, its message shown, and not the program. Returns the
// exit code the step would have ended the program with, or 0.
int RunStep(const std::function<void()>& step);

// Writes what the console holds; when standard output could not take it,
// ends the program with exit code 1 (a watch stops at the first line that
// cannot be shown, as a plain run reports it at its end).
void FlushOutputOrEnd();

// The console's last output written at the end of a run. When a write to
// standard output failed, one line "PROGRAM: write error: REASON" goes to
// standard error and the exit code becomes 1, unless `code` tells of a
// failure already. Returns the exit code to end with.
int FinishOutput(int code);

// A procedure to run when the program ends through Halt (the full-screen
// program gives the terminal back this way). Hooks run once, newest first.
void OnHalt(void (*hook)());

// For RunProgram: the hooks, run at a normal end.
void RunHaltHooks();

}  // namespace platform
