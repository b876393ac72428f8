// A small InterMail installation on drive C: in a fresh folder, and a way
// to run Grabwise on it in-process.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bytes/byte_writer.h"
#include "support/temp_dir.h"

namespace grabwise {

struct RunResult {
  int code = 0;
  std::string out;     // standard output, the header lines included
  std::string errors;  // standard error
  // What follows the title, the notice line and the empty line.
  std::string Body() const;
};

// One Request.Cfg record: name in 41 bytes, password in 17, active byte.
testsupport::Bytes RequestRecord(std::string_view protectedFile, std::string_view password, std::uint8_t active);

class GrabwiseTest : public ::testing::Test {
 protected:
  testsupport::TempDir root;  // drive C:
  std::unique_ptr<testsupport::ScopedEnv> drive, im, noColour;

  std::filesystem::path savedCwd;

  void SetUp() override;
  void TearDown() override { std::filesystem::current_path(savedCwd); }

  // Host path of a DOS path under C:\ (as "IM/FD.Sys").
  std::filesystem::path C(const std::string& rel) const { return root / rel; }

  // FD.Sys in C:\IM with the three request fields.
  void WriteFdSys(std::string_view systemDirectory, std::string_view directoryList, std::string_view aliasList);
  // The usual set-up: system directory C:\IM\, lists C:\IM\REQDIRS.LST and
  // C:\IM\ALIAS.LST.
  void WriteStandardFdSys() { WriteFdSys("C:\\IM", "C:\\IM\\REQDIRS.LST", "C:\\IM\\ALIAS.LST"); }
  void WriteRequestCfg(const testsupport::Bytes& records) { testsupport::WriteFile(C("IM/Request.Cfg"), records); }
  void WriteDirectoryList(std::string_view text) { testsupport::WriteFile(C("IM/REQDIRS.LST"), text); }
  void WriteAliasList(std::string_view text) { testsupport::WriteFile(C("IM/ALIAS.LST"), text); }
  void Touch(const std::string& rel) { testsupport::WriteFile(C(rel), std::string_view("x")); }
  // Makes a folder under C:\ the current directory until the test ends.
  void EnterFolder(const std::string& rel) { std::filesystem::current_path(C(rel)); }

  RunResult Run(const std::vector<std::string>& args, bool ansi = false);
};

// One search as a table row: what the system holds besides the fixture's
// own files, the request, and what the run shows.
struct SearchCase {
  const char* name;  // the row's test name
  struct ListFields {
    std::string directoryList, aliasList;
  };
  std::optional<ListFields> fdSys{};  // FD.Sys written anew with these list fields
  std::optional<std::string> aliasList{};      // C:\IM\ALIAS.LST
  std::optional<std::string> directoryList{};  // C:\IM\REQDIRS.LST
  std::vector<std::string> files{};            // made under C:\ (as "FILES/A.ZIP")
  std::vector<std::string> folders{};
  std::vector<std::string> readOnly{};         // of the files, the ones made read-only
  std::optional<std::string> enter{};          // the current folder, under C:\ ("" for C:\ itself)
  std::string request;
  std::string body;  // what follows the header lines; with `ansi`, a part of the whole output
  int code = 0;
  bool ansi = false;  // run as on a colour terminal
};
inline void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchTest : public GrabwiseTest, public ::testing::WithParamInterface<SearchCase> {
 protected:
  // Makes the row's system, runs its request and checks what it shows.
  void ExpectSearch(const SearchCase& c);
};
inline std::string SearchName(const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; }

}  // namespace grabwise
