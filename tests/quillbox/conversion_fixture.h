// A made-up system for the conversions: drive C: is a fresh folder, the BBS
// and tosser variables point into it, Folder.Cfg lies in C:\IM and the work
// file in the current directory. Expected folders are built from the
// record's byte offsets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/byte_writer.h"
#include "quillbox/converters.h"
#include "quillbox/status_line.h"
#include "support/temp_dir.h"

namespace quillboxtest {

using testsupport::Bytes;

// Stands in for row 25: every line a conversion shows, in order.
struct RecordingStatus final : quillbox::StatusLine {
  std::vector<std::string> lines;
  void ShowProgress(std::string_view text) override { lines.push_back("progress: " + std::string(text)); }
};

// A conversion as the menu runs it: its failure, if any, shown after the
// lines it showed itself.
inline void Convert(quillbox::Converter convert, const quillbox::FolderSetup& setup, RecordingStatus& status) {
  if (const quillbox::Failure failure = convert(setup, status)) status.lines.push_back("failure: " + *failure);
}

// One Folder.Cfg record: 122 bytes.
inline Bytes Folder(std::string_view title, std::uint16_t board, std::uint32_t attributes, std::uint8_t aka = 0,
                    std::string_view path = {}, std::uint8_t selector = 0) {
  Bytes b(122);
  if (!path.empty()) b.Raw(0, path);  // Raw copies from the view's data, which an empty view may lack
  if (!title.empty()) b.Raw(65, title);
  b.U8(106, selector).U32(107, attributes).U32(111, 0xFFFFFFFF).U32(115, 1).U8(119, aka).U16(120, board);
  return b;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.Append(p);
  return all;
}

class ConversionTest : public ::testing::Test {
 public:
  testsupport::TempDir dir;
  testsupport::ScopedEnv drive{"DOSDRIVE_C", dir.str()};
  testsupport::ScopedEnv ra{"RA", "C:\\RA"};
  testsupport::ScopedEnv sbbs{"SBBS", "C:\\SBBS\\"};
  testsupport::ScopedEnv qbbs{"QBBS", "C:\\QBBS"};
  testsupport::ScopedEnv ge{"GE", "C:\\GE"};
  testsupport::ScopedEnv fmail{"FMAIL", "C:\\FMAIL"};
  quillbox::FolderSetup setup{"C:\\IM\\Folder.Cfg", "Quillbox.Dat"};
  RecordingStatus status;

  ConversionTest() {
    std::filesystem::create_directories(dir / "IM");
    std::filesystem::create_directories(dir / "work");
    dir.Enter();
    std::filesystem::current_path(dir / "work");
  }

  void Put(const std::string& rel, const Bytes& b) { testsupport::WriteFile(dir / rel, b); }
  std::string Get(const std::string& rel) { return testsupport::ReadFile(dir / rel); }
  bool Exists(const std::string& rel) { return std::filesystem::exists(dir / rel); }
  // A Folder.Cfg put there keeps its spelling; one the conversion creates
  // is spelt as DOS stores it, as is the work file, always made anew.
  std::string FolderCfg() { return Get(Exists("IM/Folder.Cfg") ? "IM/Folder.Cfg" : "IM/FOLDER.CFG"); }
  std::string WorkFile() { return Get("work/QUILLBOX.DAT"); }
  bool WorkFileExists() { return Exists("work/QUILLBOX.DAT") || Exists("work/Quillbox.Dat"); }

  // The names in C:\IM, to see that no new file was left beside Folder.Cfg.
  std::vector<std::string> ImFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "IM")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Folder.Cfg as a system has it before a run: two preserved folders (with
// bytes the converters never interpret) among two replaced ones.
inline Bytes PreservedA() { return Folder("Private Mail", 77, 0x00000004, 3, "C:\\IM\\PRIVATE\\").Fill(40, 10, 0xEE); }
inline Bytes PreservedB() { return Folder("Fax Inbox", 0, 0x8000000A, 0, "C:\\FAX\\").U32(111, 0x12345678); }
inline Bytes StartFolderCfg() {
  return Join({Folder("Old Area", 1, 0x90000006), PreservedA(), Folder("Old Echo", 2, 0x98000006), PreservedB()});
}

}  // namespace quillboxtest
