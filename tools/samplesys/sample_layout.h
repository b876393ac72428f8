// Where the files of the sample system lie, as DOS texts on drive C:, and
// the writer of each file. FD.Sys names several of these paths, so they
// are kept in one place.
#pragma once

#include <string_view>

#include "samplesys/sample_tree.h"

namespace samplesys {

inline constexpr std::string_view kImDir = "C:\\IM\\";
inline constexpr std::string_view kSystemDir = "C:\\IM\\SYSTEM\\";
inline constexpr std::string_view kRequestDirList = "C:\\IM\\SYSTEM\\REQDIRS.LST";
inline constexpr std::string_view kRequestAliasList = "C:\\IM\\SYSTEM\\ALIAS.LST";
inline constexpr std::string_view kFailedRequestText = "C:\\IM\\SYSTEM\\NOFREQ.TXT";

// The mailer's folders that FD.Sys names; the builder makes them all.
inline constexpr std::string_view kMailerFolders[] = {
    "C:\\IM\\MSGBASE\\", "C:\\IM\\NETMAIL\\", "C:\\IM\\SENT\\",     "C:\\IM\\SWAP\\",
    "C:\\IM\\SEMAPHOR\\", "C:\\IM\\INBOUND\\", "C:\\IM\\INBOUND\\SECURE\\", "C:\\IM\\NODELIST\\",
    "C:\\IM\\DOWNLOAD\\", "C:\\IM\\UPLOAD\\",  "C:\\IM\\PACKETS\\",  "C:\\IM\\LOG\\",
};

void WriteFdSys(SampleTree& tree);          // C:\IM\FD.Sys
void WriteFolderCfg(SampleTree& tree);      // SYSTEM\Folder.Cfg
void WriteTaskFiles(SampleTree& tree);      // SYSTEM\Mailer.001/.002, Modem.001/.002
void WriteRequestFiles(SampleTree& tree);   // SYSTEM\Request.Cfg, the lists, C:\FILES\...
void WriteLastCallFiles(SampleTree& tree);  // SYSTEM\LastCall.IM/.002, Inbound.HIS/.002
void WriteCallerFiles(SampleTree& tree);    // RA, SBBS, WC and TG caller files
void WriteBbsAreas(SampleTree& tree);       // Messages.RA, Boards.BBS, MsgCfg.Dat
void WriteGEchoAreas(SampleTree& tree);     // Setup.GE, AreaFile.GE, AreaFile.GEX
void WriteFMailAreas(SampleTree& tree);     // FMail.CFG, FMail.AR
void WriteEnvFile(SampleTree& tree);        // sidecar.env beside the drive's folders

}  // namespace samplesys
