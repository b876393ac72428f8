#include "common/platform/error_line.h"

#include <cstdio>

#include "common/platform/console.h"
#include "common/platform/cp437.h"

namespace platform {
namespace {

std::string* g_errorSink = nullptr;

}  // namespace

void ErrorLine(std::string_view cp437) {
  std::string line = Cp437ToUtf8(cp437);
  line += '\n';
  if (g_errorSink != nullptr) {
    *g_errorSink += line;
    return;
  }
  console::Flush();
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void CaptureErrors(std::string* sink) { g_errorSink = sink; }

}  // namespace platform
