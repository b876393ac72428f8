// What the mailer serves on a file request: SYSTEM\Request.Cfg (protected
// files, 59-byte records), the request directory list and alias list that
// FD.Sys names, and the files in C:\FILES\.
#include <cstdint>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

struct Protected {
  std::string_view file, password;
  std::uint8_t active;
};

// The mailer compares the stored names and passwords as stored against a
// lowered request, so they are kept in lower case.
constexpr Protected kProtected[] = {
    {"c:\\files\\util\\private.zip", "sesame", 1},
    {"c:\\files\\new\\beta.zip", "tester", 0},
    {"c:\\files\\new\\newutil.zip", "harbour", 1},
};

enum class Kind { Zip, Exe, Text };

struct Served {
  std::string_view path;
  Kind kind;
};

// .SYSOP.ZIP is hidden on the host (a leading dot), so no search finds it.
constexpr Served kServed[] = {
    {"C:\\FILES\\NEW\\NEWUTIL.ZIP", Kind::Zip},      {"C:\\FILES\\NEW\\BETA.ZIP", Kind::Zip},
    {"C:\\FILES\\NEW\\README.TXT", Kind::Text},      {"C:\\FILES\\NEW\\.SYSOP.ZIP", Kind::Zip},
    {"C:\\FILES\\UTIL\\PRIVATE.ZIP", Kind::Zip},     {"C:\\FILES\\UTIL\\INFO.ZIP", Kind::Zip},
    {"C:\\FILES\\UTIL\\ARJ241.EXE", Kind::Exe},      {"C:\\FILES\\UTIL\\PKZ204G.EXE", Kind::Exe},
    {"C:\\FILES\\NODELIST\\NODELIST.ZIP", Kind::Zip}, {"C:\\FILES\\NODELIST\\NODEDIFF.A23", Kind::Text},
    {"C:\\FILES\\NEWS\\FIDONEWS.TXT", Kind::Text},   {"C:\\FILES\\NEWS\\SNOOZE.TXT", Kind::Text},
    {"C:\\FILES\\NEWS\\ECHOLIST.TXT", Kind::Text},   {"C:\\FILES\\FILES.TXT", Kind::Text},
};

void WriteRequestCfg(SampleTree& tree) {
  Bytes file;
  for (const Protected& p : kProtected) {
    Bytes r(59);
    ZPad(r, 0, p.file, 41);
    ZPad(r, 41, p.password, 17);
    r.U8(58, p.active);
    file.Append(r);
  }
  Save(tree, std::string(kSystemDir) + "Request.Cfg", file);
}

void WriteLists(SampleTree& tree) {
  // One directory without its trailing backslash, as users type them.
  SaveText(tree, kRequestDirList, DosLines({"C:\\FILES\\NEW\\", "C:\\FILES\\UTIL", "C:\\FILES\\NODELIST\\"}));
  SaveText(tree, kRequestAliasList,
           DosLines({"FILES C:\\FILES\\FILES.TXT", "NODELIST C:\\FILES\\NODELIST\\NODELIST.ZIP",
                     "NEWS    C:\\FILES\\NEWS\\*.TXT", "OLDLIST C:\\FILES\\OLDLIST.ZIP"}));
  SaveText(tree, kFailedRequestText,
           DosLines({"Sorry, the file you asked for is not on Harbour Light BBS.",
                     "Request FILES for the list of files."}));
}

std::string Content(const Served& s) {
  switch (s.kind) {
    case Kind::Zip:  // an empty archive: just the end-of-directory record
      return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    case Kind::Exe:
      return std::string("MZ\x90\x00\x03\x00\x00\x00", 8) + std::string(56, '\0');
    case Kind::Text:
      break;
  }
  return DosLines({"Harbour Light BBS, 2:2421/42", std::string(s.path)});
}

}  // namespace

void WriteRequestFiles(SampleTree& tree) {
  WriteRequestCfg(tree);
  WriteLists(tree);
  for (const Served& s : kServed) SaveText(tree, s.path, Content(s));
}

}  // namespace samplesys
