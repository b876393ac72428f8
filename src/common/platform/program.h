// The program's arguments, environment and end: the DOS process services.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Thrown by Halt to unwind to RunProgram, which turns it into the exit code.
struct ProgramExit {
  int code;
};

// Runs a program's main procedure. `args` are the command line as the host
// gives it (UTF-8); argument 0 is replaced by the executable's real path
// when `useRealPath` is set. Returns the exit code (0..255). Tests call it
// to run a whole program in-process.
int RunProgram(const std::vector<std::string>& args, void (*body)(), bool useRealPath = true);

// The usual main of a program: RunProgram over argv.
int RunMain(int argc, char** argv, void (*body)());

// Arguments 1.. as typed, in code page 437; absent ones are empty.
// Argument 0 is the full path of the running program.
int ParamCount();
std::string ParamStr(int index);

// An environment value in code page 437; empty when not set.
std::string GetEnv(std::string_view name);

// Ends the program with the exit code (0..255): runs the hooks, removes new
// files that were not committed, flushes the console. Under RunMain the
// process ends at once; under RunProgram (tests) it unwinds to it.
[[noreturn]] void Halt(int code);

// Runs one step of a program that goes on after it (a watch making one
// update per change): a Halt or a run-time error stop inside the step ends
// that step alone, its message shown, and not the program. Returns the
// exit code the step would have ended the program with, or 0.
int RunStep(const std::function<void()>& step);

// A procedure to run when the program ends through Halt (the full-screen
// program gives the terminal back this way). Hooks run once, newest first.
void OnHalt(void (*hook)());

// The run-time error stop: one line on standard error, such as
// "Runtime error 100: disk read error reading FD.Sys", and the error
// number as exit code. `detail` says what was being done ("reading FD.Sys").
[[noreturn]] void RunError(int code, std::string_view detail = {});

// The text DOS gives an error number ("disk read error").
std::string_view ErrorText(int code);

// Writes one line (UTF-8, converted from code page 437) to standard error;
// used for the platform's own hints. Captured in tests.
void ErrorLine(std::string_view cp437);

// Tests: collect what goes to standard error in a string instead.
void CaptureErrors(std::string* sink);

}  // namespace platform
