// samplesys <folder>: writes a made-up InterMail installation, with the
// files of its BBSes and tossers, into <folder>, the host folder of drive C:.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "samplesys/sample_tree.h"
#include "samplesys/samplesys.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: samplesys <folder>\n");
    return 2;
  }
  try {
    const auto written = samplesys::BuildSampleSystem(argv[1]);
    const std::filesystem::path root = samplesys::SampleRoot(argv[1]);
    std::printf("samplesys: %zu files written into %s\n", written.size(), root.c_str());
    std::printf("samplesys: use it with  . %s\n", (root / "sidecar.env").c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplesys: %s\n", e.what());
    return 1;
  }
  return 0;
}
