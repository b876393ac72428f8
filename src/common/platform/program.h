// The program's arguments, environment and end: the DOS process services.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The end of a program and standard error's lines, which every program
// uses beside its arguments.
#include "common/platform/dos_error.h"
#include "common/platform/error_line.h"
#include "common/platform/halt.h"

namespace platform {

// Runs a program's main procedure. `args` are the command line as the host
// gives it (UTF-8); argument 0 is replaced by the executable's real path
// when `useRealPath` is set. Returns the exit code (0..255). Tests call it
// to run a whole program in-process.
int RunProgram(const std::vector<std::string>& args, void (*body)(), bool useRealPath = true);

// The executable's real path: what `selfLink` names, else argument 0
// resolved, looked up in PATH when it holds no "/" (no /proc in a chroot
// or a container), else argument 0 as it is.
std::string RealProgramPath(const std::string& argv0, const char* selfLink = "/proc/self/exe");

// The usual main of a program: RunProgram over argv.
int RunMain(int argc, char** argv, void (*body)());

// Standard input, output and error that are closed when the program
// starts get /dev/null in their place (standard output's writes then count
// as failed). Done once per process, by RunMain and before --help.
void KeepStandardFilesOpen();

// Arguments 1.. as typed, in code page 437; absent ones are empty.
// Argument 0 is the full path of the running program.
int ParamCount();
std::string ParamStr(int index);

// An environment value in code page 437; empty when not set.
std::string GetEnv(std::string_view name);

}  // namespace platform
