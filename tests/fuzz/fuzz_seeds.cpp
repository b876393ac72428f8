// Writes the seed corpus of every fuzz target from a sample system made by
// samplesys: fuzz_seeds <sample-folder> <corpus-folder> [help-file].
// Each target gets a folder of its own; inputs made of several files join
// them with the separator the targets split at.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Both folders are set from the command line at the start of main; File and Seeds depend on them.
fs::path g_sample;
fs::path g_corpus;

// A file that can't be opened ends the program with status 1, so no target gets an empty seed in
// its place. Seeds written before that point stay on disk.
Bytes Load(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", p.c_str());
    std::exit(1);
  }
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes File(const std::string& rel) { return Load(g_sample / rel); }

// The separator goes between parts only, so a single part gets none. An empty part keeps its
// place: an empty first part makes the result begin with the separator, which SplitInput turns
// back into an empty first part.
Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes all;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) all += fuzzsupport::kSplit;
    all += parts[i];
  }
  return all;
}

// The head holds the choice bytes that a target takes off the front before it reads the rest as
// file contents.
Bytes Prefix(std::initializer_list<std::uint8_t> head, const Bytes& rest) {
  Bytes all;
  for (std::uint8_t b : head) all.push_back(static_cast<char>(b));
  return all + rest;
}

// Files are numbered from seed-1 in list order. A second run overwrites the same names, but higher
// numbers left by a longer list are not removed.
void Seeds(const std::string& target, const std::vector<Bytes>& inputs) {
  fs::path dir = g_corpus / target;
  fs::create_directories(dir);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::ofstream out(dir / ("seed-" + std::to_string(i + 1)), std::ios::binary | std::ios::trunc);
    out << inputs[i];
    if (!out) {
      std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", dir.c_str());
      std::exit(1);
    }
  }
}

// A Telegard LastOn.Dat of ten records in the layout its size names (72
// or 82 bytes): the latest caller first, the other nine unused (-1).
Bytes TelegardFile(std::size_t recordSize) {
  Bytes first(recordSize, '\0');
  auto text = [&](std::size_t at, const Bytes& t) {
    first[at] = static_cast<char>(t.size());
    first.replace(at + 1, t.size(), t);
  };
  first[0] = 7;  // caller number 7
  text(2, "Tess First");
  first[39] = 3;  // user number 3
  text(41, "Leeds");
  if (recordSize == 82) text(72, "06/15/93");
  return first + Bytes(9 * recordSize, '\xFF');
}

// EleBBS's MESSAGES.ELE for `areas` Messages.RA records: 287 bytes each,
// AreaNum at 0, the attribute at 133; every second area a Squish area
// (bit 0x04).
Bytes EleFile(std::size_t areas) {
  Bytes ele;
  for (std::size_t i = 0; i < areas; ++i) {
    Bytes record(287, '\0');
    record[0] = static_cast<char>(i + 1);
    record[133] = i % 2 == 1 ? '\x04' : '\0';
    ele += record;
  }
  return ele;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <sample-folder> <corpus-folder> [help-file]\n");
    return 2;
  }
  g_sample = argv[1];
  g_corpus = argv[2];

  const Bytes fdSys = File("IM/FD.Sys");
  // The text offset 9406 is the system directory's.
  Seeds("fdsys", {Prefix({0, 0xBE, 0x24}, fdSys), Prefix({1, 0xBE, 0x24}, fdSys), Prefix({2, 0xBE, 0x24}, fdSys),
                  Prefix({3, 0xBE, 0x24}, fdSys)});
  Seeds("task_files", {Prefix({0}, File("IM/SYSTEM/Mailer.001")), Prefix({0}, File("IM/SYSTEM/Mailer.002")),
                       Prefix({1}, File("IM/SYSTEM/Modem.001")), Prefix({1}, File("IM/SYSTEM/Modem.002"))});
  const Bytes folderCfg = File("IM/SYSTEM/Folder.Cfg");
  Seeds("folder_cfg", {folderCfg, Joined({folderCfg, folderCfg}), Joined({Bytes(), folderCfg})});
  const Bytes messagesRa = File("RA/Messages.RA");
  Seeds("bbs_areas", {Prefix({0}, messagesRa), Prefix({1}, File("SBBS/Boards.BBS")),
                      Prefix({2}, File("QBBS/MsgCfg.Dat")),
                      Prefix({0}, Joined({messagesRa, EleFile(messagesRa.size() / 224)}))});
  Seeds("gecho", {Joined({File("GE/Setup.GE"), File("GE/AreaFile.GE"), File("GE/AreaFile.GEX")})});
  Seeds("fmail", {Joined({File("FMAIL/FMail.CFG"), File("FMAIL/FMail.AR")}),
                  Joined({File("FMAIL116/FMail.CFG"), File("FMAIL116/FMail.AR")})});
  // Node 1 is 17 in the second byte.
  Seeds("callers", {Prefix({0, 17, 0}, File("RA/LastCall.BBS")), Prefix({0, 18, 1}, File("RA/LastCall.BBS")),
                    Prefix({1, 17, 1}, File("SBBS/Callers.BBS")), Prefix({2, 17, 0}, File("SBBS/Callers.BBS")),
                    Prefix({3, 17, 0}, File("TG/LastOn.Dat")), Prefix({3, 17, 0}, TelegardFile(72)),
                    Prefix({3, 17, 1}, TelegardFile(82)),
                    Prefix({4, 17, 1}, Joined({File("WC/MakeWild.Dat"), File("WC/NodeInfo.Dat")}))});
  const Bytes requestCfg = File("IM/SYSTEM/Request.Cfg"), dirs = File("IM/SYSTEM/REQDIRS.LST"),
              aliases = File("IM/SYSTEM/ALIAS.LST");
  Seeds("request", {Joined({"PRIVATE.ZIP !sesame", requestCfg, dirs, aliases}),
                    Joined({"beta.zip", requestCfg, dirs, aliases}), Joined({"NEWS", requestCfg, dirs, aliases}),
                    Joined({"*.ZIP", requestCfg, dirs, aliases})});
  Bytes help = argc > 3 ? Load(argv[3]) : Bytes(410, '\0');
  Seeds("help", {Prefix({2}, help), Prefix({7}, help)});
  Seeds("text_line", {Prefix({255}, File("IM/SYSTEM/NOFREQ.TXT")), Prefix({12}, aliases), Prefix({80}, dirs)});
  Seeds("wildcard", {Joined({"*.ZIP", "BETA.ZIP"}), Joined({"FILE?.T*", "FILES.TXT"}), Joined({"*.*", "README"}),
                     Joined({"NODE*.A??", "NODEDIFF.A23"})});
  Seeds("path", {"C:\\IM\\SYSTEM\\Folder.Cfg", "c:/fmail/fmail.ar", "..\\RA\\MESSAGES.RA",
                 "C:\\IM\\..\\GE\\SETUP.GE", "C:FILES\\NEW"});
  // Bit 0 of the first byte logs the answer.
  Seeds("modem_answer", {Prefix({1}, Joined({"ati3", "ATI3\r\r\nUSRobotics Courier V.Everything\r\n\r\nOK\r\n"})),
                         Prefix({0}, Joined({"at&v", "AT&V\r\r\nB0 E1 F1 M1 Q0 V1\r\nOK\r\n\x07\x08"})),
                         Prefix({1}, Joined({"at", "RING\r\nRING\r\nRING\r\n"})), Prefix({3}, Joined({"at", "OK"})),
                         Prefix({1}, Joined({"", "\x1b[2J\x1b[31m"}))});
  // The first byte is the parameter byte of function 00h.
  Seeds("fossil_name", {Prefix({0x03}, "/dev/ttyS0"), Prefix({0xE3}, "/dev/ttyUSB0@115200"),
                        Prefix({0x1B}, "/dev/ttyS1@2400"), Prefix({0x03}, "/dev/ttyS0@12345"),
                        Prefix({0x03}, "tcp:localhost:2323"), Prefix({0x03}, "tcp:[::1]:23"),
                        Prefix({0x03}, "tcp:bbs"), Prefix({0x03}, "name@with@signs")});
  return 0;
}
