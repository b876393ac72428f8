// Rule: a FIFO, device, socket or folder where a file is read, a link to
// one included, is a file that cannot be opened. No run waits on it or
// reads it without end; each takes its own path for a file it cannot open.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "hostile/hostile_fixture.h"

namespace {

using hostile::Kind;
using hostile::Outcome;
using hostile::System;

enum class Then {
  kAsWhenMissing,          // the same screen, errors and exit code as without the file
  kRunErrorKeepsExport,    // run-time error 5, the previous export kept
};

struct Case {
  const char* file;  // under C:
  std::function<int()> run;
  Then then;
};

const std::vector<Case>& Cases() {
  using hostile::Callmark;
  using hostile::Convert;
  using hostile::Grabwise;
  using hostile::Scrivane;
  static const std::vector<Case> cases = {
      {"IM/FD.Sys", [] { return Callmark({"#1", "RA"}); }, Then::kAsWhenMissing},
      {"IM/FD.Sys", [] { return Scrivane(); }, Then::kAsWhenMissing},
      {"IM/FD.Sys", [] { return Grabwise({"A.ZIP"}); }, Then::kAsWhenMissing},
      {"RA/LastCall.BBS", [] { return Callmark({"#1", "RA"}); }, Then::kAsWhenMissing},
      {"IM/SYSTEM/LastCall.IM", [] { return Callmark({"#1", "RA"}); }, Then::kAsWhenMissing},
      {"IM/SYSTEM/Inbound.HIS", [] { return Callmark({"#1", "RA", "/History"}); }, Then::kAsWhenMissing},
      {"IM/SYSTEM/Mailer.001", [] { return Scrivane(); }, Then::kRunErrorKeepsExport},
      {"IM/SYSTEM/Request.Cfg", [] { return Grabwise({"A.ZIP", "WRONG"}); }, Then::kAsWhenMissing},
      {"IM/ALIAS.LST", [] { return Grabwise({"MAGIC"}); }, Then::kAsWhenMissing},
      {"IM/REQDIRS.LST", [] { return Grabwise({"A.ZIP"}); }, Then::kAsWhenMissing},
      {"RA/Messages.RA", [] { return Convert(quillbox::ConvertRemoteAccess); }, Then::kAsWhenMissing},
      {"QBBS/MsgCfg.Dat", [] { return Convert(quillbox::ConvertQuickBbs); }, Then::kAsWhenMissing},
      {"FMAIL/FMail.AR", [] { return Convert(quillbox::ConvertFMail); }, Then::kAsWhenMissing},
  };
  return cases;
}

TEST(NotAFile, EveryReadFileInPlaceOfWhichStandsSomethingElse) {
  std::vector<std::string> skipped;
  for (const Case& c : Cases()) {
    Outcome missing;
    {
      System s;
      std::filesystem::remove(s.Path(c.file));
      missing = s.Run(c.run);
      ASSERT_TRUE(missing.finished) << c.file;
    }
    for (Kind kind : hostile::kAllKinds) {
      System s;
      std::string why;
      if (!hostile::Replace(s.Path(c.file), kind, why)) {
        ASSERT_FALSE(why.empty()) << c.file << " as " << hostile::KindName(kind) << ": could not be made";
        skipped.push_back(why);
        continue;
      }
      std::string exportBefore = s.Get("IM/IntrMail.TCF");
      Outcome o = s.Run(c.run);
      SCOPED_TRACE(std::string(c.file) + " as " + hostile::KindName(kind));
      ASSERT_TRUE(o.finished) << o;
      switch (c.then) {
        case Then::kAsWhenMissing:
          EXPECT_EQ(o, missing);
          break;
        case Then::kRunErrorKeepsExport:
          EXPECT_EQ(o.code, 5) << o;
          EXPECT_NE(o.err.find("Runtime error 5"), std::string::npos) << o;
          EXPECT_EQ(s.Get("IM/IntrMail.TCF"), exportBefore);
          break;
      }
      // The thing in the file's place is still what it was.
      const std::filesystem::file_status st = std::filesystem::symlink_status(s.Path(c.file));
      ASSERT_TRUE(std::filesystem::exists(st));
      EXPECT_FALSE(std::filesystem::is_regular_file(st));
    }
  }
  std::map<std::string, int> reasons;
  for (const std::string& why : skipped) ++reasons[why];
  for (const auto& [why, cases] : reasons) std::cout << "note: " << why << " (" << cases << " cases)\n";
}

}  // namespace
