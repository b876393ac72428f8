// sidecar.env in the sample's folder: the environment that makes the
// suite see the folder as drive C: and find the mailer, BBSes and tossers
// on it. A shell script sources it.
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

struct Variable {
  std::string_view name, value;
};

constexpr Variable kDirectories[] = {
    {"IM", "C:\\IM"},     {"RA", "C:\\RA"}, {"SBBS", "C:\\SBBS"}, {"QBBS", "C:\\QBBS"}, {"GE", "C:\\GE"},
    {"FMAIL", "C:\\FMAIL"}, {"TG", "C:\\TG"}, {"WCHOME", "C:\\WC"},
};

// Single quotes keep backslashes; a quote inside is closed, escaped, reopened.
std::string Quoted(std::string_view value) {
  std::string out = "'";
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

void WriteEnvFile(SampleTree& tree) {
  std::string text = "export DOSDRIVE_C=" + Quoted(tree.root.string()) + "\n";
  for (const Variable& v : kDirectories) text += "export " + std::string(v.name) + "=" + Quoted(v.value) + "\n";
  const std::filesystem::path path = tree.root / "sidecar.env";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  tree.written.push_back(path);
}

}  // namespace samplesys
