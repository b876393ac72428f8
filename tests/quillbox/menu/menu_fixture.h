// Quillbox run in-process on the test backend, over a made-up system:
// drive C: is a fresh folder, FD.Sys in C:\IM names C:\IM as the system
// directory, RA points at C:\RA, and the program file is C:\BIN\quillbox
// (host folder bin/), beside which a help file may be put.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bytes/byte_writer.h"
#include "common/platform/console.h"
#include "common/platform/program.h"
#include "quillbox/menu/quillbox.h"
#include "support/fd_sys.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "textui/keys.h"
#include "textui/test_backend.h"

namespace menutest {

using testsupport::Bytes;
using textui::Attr;


// FD.Sys of zero bytes, save its system directory.
inline Bytes FdSys(std::string_view systemDirectory) {
  return testsupport::FdSys({{testsupport::kFdSysSystemDirectory, systemDirectory}});
}

// One Folder.Cfg record of 122 bytes.
inline Bytes Folder(std::string_view title, std::uint16_t board, std::uint32_t attributes, std::uint8_t aka = 0) {
  Bytes b(122);
  b.Raw(65, title);
  b.U32(107, attributes).U32(111, 0xFFFFFFFF).U32(115, 1).U8(119, aka).U16(120, board);
  return b;
}

// One Messages.RA record of 224 bytes.
inline Bytes RaArea(std::string_view name, std::uint8_t type, std::uint8_t kinds, std::uint8_t aka,
                    std::uint8_t flags = 0) {
  Bytes b(224);
  b.P(4, name).U8(45, type).U8(46, kinds).U8(47, flags).U8(143, aka);
  return b;
}

// A help file of `pages` pages whose line L of page P reads "page P line L".
inline Bytes HelpFile(int pages) {
  Bytes b;
  for (int p = 0; p < pages; ++p)
    for (int l = 0; l < 10; ++l) {
      std::string text = "page " + std::to_string(p) + " line " + std::to_string(l + 1);
      b.Append(Bytes(41).P(0, text));
    }
  return b;
}

class MenuTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::ScopedEnv drive{"DOSDRIVE_C", dir.str()};
  testsupport::ScopedEnv im{"IM", "C:\\IM"};
  testsupport::ScopedEnv ra{"RA", "C:\\RA"};
  testsupport::ScopedEnv sbbs{"SBBS", nullptr};
  testsupport::ScopedEnv escdelay{"ESCDELAY", nullptr};
  textui::TestBackend backend;
  std::string console;
  std::string errors;
  std::string programPath;

  MenuTest() {
    std::filesystem::create_directories(dir / "IM");
    std::filesystem::create_directories(dir / "RA");
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "work");
    dir.Enter();
    std::filesystem::current_path(dir / "work");
    programPath = (dir / "bin" / "quillbox").string();
    Put("IM/FD.Sys", FdSys("C:\\IM"));
  }

  void Put(const std::string& rel, const Bytes& b) { testsupport::WriteFile(dir / rel, b); }
  std::string Get(const std::string& rel) { return testsupport::ReadFile(dir / rel); }
  bool Exists(const std::string& rel) { return std::filesystem::exists(dir / rel); }

  // Runs the program over the keys pushed so far; returns the exit code.
  // With `ansi` the console takes colour and cursor sequences.
  int Run(bool ansi = false) {
    testsupport::ProgramRun run = testsupport::RunProgramCaught(
        {programPath}, [this](const platform::Arguments& args) { return quillbox::menu::RunQuillbox(backend, args[0]); },
        ansi);
    console += run.out;
    errors += run.errors;
    return run.code;
  }

  void Keys(std::initializer_list<int> keys) { textui::PushKeys(backend, keys); }
  void Idle(int steps) { textui::PushIdle(backend, steps); }

  // The screen when the n-th key (from 0) was taken.
  const textui::Screen& ShownAt(std::size_t n) {
    EXPECT_LT(n, backend.reads.size());
    return backend.reads.at(n).shown;
  }
  static std::string Text(const textui::Screen& s, int col, int row, int count) {
    return textui::RowText(s, row, col, count);
  }
  static std::uint8_t AttrAt(const textui::Screen& s, int col, int row) { return textui::CellAt(s, col, row).attr; }
  // True when every cell from col to col + count - 1 has the colour pair.
  static bool AllAttr(const textui::Screen& s, int col, int row, int count, std::uint8_t attr) {
    for (int c = col; c < col + count; ++c)
      if (textui::CellAt(s, c, row).attr != attr) return false;
    return true;
  }
};

}  // namespace menutest
