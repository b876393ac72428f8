// The program's arguments, environment and end: the DOS process services.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The end of a program and standard error's lines, which every program
// uses beside its arguments.
#include "common/platform/dos_error.h"
#include "common/platform/error_line.h"
#include "common/platform/halt.h"

namespace platform {

// A program's command line as its body gets it, in code page 437:
// argument 0 the full path of the running program, 1.. as typed.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> values) : values_(std::move(values)) {}
  // How many were typed (argument 0 not counted).
  int Count() const { return values_.empty() ? 0 : static_cast<int>(values_.size()) - 1; }
  // One argument; an absent one is empty.
  const std::string& operator[](int index) const;

 private:
  std::vector<std::string> values_;
};

// A program's body: takes its arguments, returns its exit code.
using ProgramBody = std::function<int(const Arguments&)>;

// Runs a program body and owns its end: the body returns its exit code,
// or Halt or the run-time error stop anywhere below it unwinds to here
// (destructors run, open files close); then the halt hooks run and the
// console's last output is written. `args` are the command line as the
// host gives it (UTF-8); argument 0 is replaced by the executable's real
// path when `useRealPath` is set. Returns the exit code (0..255). Tests
// call it to run a whole program in-process, as RunMain does.
int RunProgram(const std::vector<std::string>& args, const ProgramBody& body, bool useRealPath = true);

// The executable's real path: what `selfLink` names, else argument 0
// resolved, looked up in PATH when it holds no "/" (no /proc in a chroot
// or a container), else argument 0 as it is.
std::string RealProgramPath(const std::string& argv0, const char* selfLink = "/proc/self/exe");

// The usual main of a program: the process set up (standard files, stop
// signals, file-size limit), RunProgram over argv, and new files that
// were not committed removed. Its result is main's return value.
int RunMain(int argc, char** argv, const ProgramBody& body);

// Standard input, output and error that are closed when the program
// starts get /dev/null in their place (standard output's writes then count
// as failed). Done once per process, by RunMain and before --help.
void KeepStandardFilesOpen();

// An environment value in code page 437; empty when not set.
std::string GetEnv(std::string_view name);

}  // namespace platform
