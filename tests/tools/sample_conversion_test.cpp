// The sample system through the converters: FMail 1.16's headered area
// file converts to the same Folder.Cfg as the headerless one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/byte_writer.h"
#include "quillbox/converters.h"
#include "quillbox/status_line.h"
#include "samplesys/samplesys.h"
#include "support/temp_dir.h"

namespace {

struct Lines final : quillbox::StatusLine {
  std::vector<std::string> lines;
  void ShowProgress(std::string_view text) override { lines.push_back(std::string(text)); }
};

TEST(SampleConversion, FMail116ConvertsLikeTheHeaderlessFMail) {
  testsupport::TempDir dir;
  samplesys::BuildSampleSystem(dir.path / "c");
  testsupport::ScopedEnv drive("DOSDRIVE_C", (dir.path / "c").string());
  dir.Enter();
  quillbox::FolderSetup setup{"C:\\IM\\SYSTEM\\Folder.Cfg", "Quillbox.Dat"};
  std::string folders[2];
  const char* dirs[] = {"C:\\FMAIL", "C:\\FMAIL116"};
  for (int i = 0; i < 2; ++i) {
    testsupport::ScopedEnv fmail("FMAIL", dirs[i]);
    Lines status;
    EXPECT_EQ(quillbox::ConvertFMail(setup, status), std::nullopt) << dirs[i];
    EXPECT_EQ(status.lines, std::vector<std::string>{"FMail Areas Being Processed Now!"}) << dirs[i];
    folders[i] = testsupport::ReadFile(dir.path / "c/IM/SYSTEM/Folder.Cfg");
  }
  EXPECT_EQ(folders[0].size(), 10u * 122u);  // five areas, five special folders
  EXPECT_EQ(folders[1], folders[0]);
}

}  // namespace
