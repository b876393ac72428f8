// FMail's areas and special folders.
#include <gtest/gtest.h>

#include <functional>

#include "conversion_fixture.h"

namespace {

using foldertest::Bytes;
using foldertest::Folder;
using foldertest::Join;

// Writes made-up FMail config and area files to disk, runs ConvertFMail and compares the whole of
// Folder.Cfg byte for byte, along with the status lines shown. Config, AreaRecord and ConfigField
// supply both the input and the path bytes expected back. The tests cover the mapping of areas and
// special folders, then sources that are missing, short or of another revision, where a failure
// line must appear and an existing Folder.Cfg must stay untouched.
Bytes Config(std::uint16_t duplicates, std::uint16_t recovered, std::uint16_t bad, std::size_t size = 4096) {
  Bytes c(size, 0x33);
  c.U8(0, 0x77).U8(1, 0x5E);  // the first byte is never tested
  c.U16(474, recovered).U16(476, bad).U16(478, duplicates);
  c.Z(608, "C:\\FMAIL\\SENT\\", 48).Z(656, "C:\\FMAIL\\NETMAIL\\", 48).Z(992, "C:\\FMAIL\\PERSONAL\\", 48);
  // Holds the config at the asked size even where the last field, which ends at 992 + 48 = 1040,
  // reaches past it, as with 1039.
  c.data.resize(size);
  return c;
}

// Takes all 48 bytes, not just the text up to the zero, because the expected folder must match
// whatever follows the path in the field too.
std::string ConfigField(const Bytes& config, std::size_t at) { return config.Str().substr(at, 48); }

Bytes AreaRecord(std::string_view name, std::uint16_t board, std::uint8_t aka, std::uint16_t options) {
  Bytes r(768, 0x44);
  r.U16(80, board).U8(82, aka).U16(94, options).Z(129, name, 768 - 129);
  return r;
}

class FMailConversion : public foldertest::ConversionTest {
 public:
  // A valid source with one area; the failure cases spoil one part of it at a time.
  void PutSmallFMail() {
    Put("FMAIL/FMail.CFG", Config(0, 0, 0));
    Put("FMAIL/FMail.AR", AreaRecord("ONE", 1, 0, 0x0100));
  }
};

TEST_F(FMailConversion, AreasInFileOrderThenTheSpecialFolders) {
  std::string sixty, forty;
  for (int i = 0; i < 12; ++i) sixty += "WORD ";
  for (int i = 0; i < 8; ++i) forty += "Word ";
  Bytes endless = AreaRecord("", 7, 0, 0x0010);
  endless.Fill(129, 768 - 129, 'X');  // no zero byte before the record ends
  // Option 0x0200 skips an area, and 0xFFFF contains it while 0xFDFF is every other bit. Option
  // 0x0010 becomes attribute 0x10, and a clear 0x0100 adds 0x40000000, so 0x0000 gives 0xD0000006
  // and 0x0110 gives 0x90000016.
  Bytes areas = Join({AreaRecord("ECHO_TEST 2", 100, 1, 0x0000), AreaRecord("4DOS TALK", 101, 2, 0x0110),
                      AreaRecord("SKIPPED", 102, 0, 0x0200), AreaRecord("SKIPPED TOO", 103, 0, 0xFFFF),
                      AreaRecord(sixty, 104, 3, 0x0100), endless, AreaRecord("RA_UTIL.SUPPORT", 65535, 255, 0xFDFF)});
  areas.Append(Bytes(500, 0x01));  // a record the file ends inside
  // Only the recovered board is set, so the duplicate and bad echo folders must be absent.
  Bytes config = Config(0, 12, 0);
  Put("FMAIL/FMail.CFG", config);
  Put("FMAIL/FMail.AR", areas);
  Put("IM/Folder.Cfg", foldertest::StartFolderCfg());
  folders::SavePreservedFolders(setup);

  folders::ConvertFMail(setup, status);

  // Titles stop at 40 characters, a trailing space included. A capital follows a space or the
  // leading digit, but not an underscore or a dot. The preserved folders saved above do not come
  // back after a tosser conversion.
  EXPECT_EQ(FolderCfg(), Join({Folder("Echo_test 2", 100, 0xD0000006, 1), Folder("4Dos Talk", 101, 0x90000016, 2),
                               Folder(forty, 104, 0x90000006, 3), Folder("X" + std::string(39, 'x'), 7, 0xD0000016),
                               Folder("Ra_util.support", 65535, 0x90000016, 255),
                               Folder("Recovered Messages", 12, 0x90000006),
                               Folder("Sent Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 608)),
                               Folder("Received Netmail Messages", 0, 0x80000006, 0, ConfigField(config, 656)),
                               Folder("Personal Messages", 0, 0x80000006, 0, ConfigField(config, 992))})
                             .Str());
  EXPECT_EQ(status.lines, std::vector<std::string>{"progress: FMail Areas Being Processed Now!"});
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// An empty area file is no failure: the special folders are written alone. The netmail folders
// take board 5 from the bad echo setting, where the test above has 0 for both.
TEST_F(FMailConversion, EverySpecialFolderWithABoardAndTheNetmailFoldersOnTheBadEchoBoard) {
  Bytes config = Config(3, 4, 5, 1040);  // just long enough
  Put("FMAIL/FMail.CFG", config);
  Put("FMAIL/FMail.AR", Bytes());
  folders::ConvertFMail(setup, status);
  EXPECT_EQ(FolderCfg(), Join({Folder("Duplicate Messages", 3, 0x90000006), Folder("Recovered Messages", 4, 0x90000006),
                               Folder("Bad Echo Messages", 5, 0x90000006),
                               Folder("Sent Netmail Messages", 5, 0x80000006, 0, ConfigField(config, 608)),
                               Folder("Received Netmail Messages", 5, 0x80000006, 0, ConfigField(config, 656)),
                               Folder("Personal Messages", 5, 0x80000006, 0, ConfigField(config, 992))})
                             .Str());
}

TEST_F(FMailConversion, ASourceProblemLeavesFolderCfgAsItWas) {
  struct Case {
    std::string line;
    // The two-byte config shows that the revision is tested before the length: it reports a
    // mismatch, not a read error.
    std::function<void(FMailConversion&)> spoil;
  } cases[] = {
      {"Unable to open C:\\FMAIL\\FMail.CFG",
       [](FMailConversion& t) { std::filesystem::remove(t.dir / "FMAIL/FMail.CFG"); }},
      {"System file revision mismatch.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Config(0, 0, 0).U8(1, 0x5D)); }},
      {"System file revision mismatch.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Bytes(2, 0x5E).U8(1, 0)); }},
      {"Error reading FMail.CFG.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Bytes(1, 0x5E)); }},
      {"Error reading FMail.CFG.", [](FMailConversion& t) { t.Put("FMAIL/FMail.CFG", Config(0, 0, 0, 1039)); }},
      {"Unable to open C:\\FMAIL\\FMail.AR",
       [](FMailConversion& t) { std::filesystem::remove(t.dir / "FMAIL/FMail.AR"); }},
  };
  Put("IM/Folder.Cfg", foldertest::StartFolderCfg());
  for (const Case& c : cases) {
    // Puts both source files back, since the case before may have removed or overwritten one.
    PutSmallFMail();
    c.spoil(*this);
    status.lines.clear();
    folders::ConvertFMail(setup, status);
    // The failure is the only line, so the sources are checked before any progress is shown.
    EXPECT_EQ(status.lines, std::vector<std::string>{"failure: " + c.line}) << c.line;
    EXPECT_EQ(FolderCfg(), foldertest::StartFolderCfg().Str()) << c.line;
  }
  EXPECT_EQ(ImFiles(), std::vector<std::string>{"Folder.Cfg"});
}

// The message names the bare file, without a directory or backslash in front.
TEST_F(FMailConversion, UnsetVariableMeansTheCurrentDirectory) {
  testsupport::ScopedEnv noFmail("FMAIL", nullptr);
  folders::ConvertFMail(setup, status);
  EXPECT_EQ(status.lines, std::vector<std::string>{"failure: Unable to open FMail.CFG"});
}

}  // namespace
