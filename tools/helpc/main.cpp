// helpc: compiles the help text of Quillbox into its help file.
//   helpc SOURCE.txt OUTPUT.HLP [PAGES]
// PAGES, when given, is the number of pages the text must have.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "helpc/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: helpc SOURCE.txt OUTPUT.HLP [PAGES]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "helpc: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  helpc::Compiled help = helpc::CompileHelp(text.str());
  if (!help.error.empty()) {
    std::cerr << argv[1] << ": " << help.error << "\n";
    return 1;
  }
  if (argc == 4 && std::to_string(help.pages) != argv[3]) {
    std::cerr << argv[1] << ": " << help.pages << " pages, " << argv[3] << " wanted\n";
    return 1;
  }
  // Written under a new name and renamed, so a failed build leaves no
  // half-written help file that looks finished.
  std::string temp = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(help.bytes.data()), static_cast<std::streamsize>(help.bytes.size()));
    if (!out.flush()) {
      std::cerr << "helpc: cannot write " << temp << "\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), argv[2]) != 0) {
    std::cerr << "helpc: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
