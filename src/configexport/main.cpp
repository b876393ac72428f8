#include "common/platform/program.h"
#include "common/program_summary.h"
#include "configexport/scrivane.h"

namespace {

constexpr frame::ProgramSummary kSummary = {
    .name = "scrivane",
    .purpose = "write the InterMail configuration as a readable text file",
    .synopsis = "  scrivane\n"
                "  scrivane --help | -h | --version\n",
    .details = "  No arguments: FD.Sys, Mailer.nnn and Modem.nnn are exported to\n"
               "  IntrMail.TCF in the InterMail folder.\n",
    .environment = "  IM                  the InterMail folder, holding FD.Sys\n"
                   "  DOSDRIVE_C ...      the host folder of each DOS drive letter\n"
                   "  NO_COLOR            no colours\n",
    .exitCodes = "  0     the export was written\n"
                 "  1     FD.Sys not found\n"
                 "  2, 3, 5, 100, 101   the DOS error of a failed file operation (line on stderr)\n",
};

}  // namespace

int main(int argc, char** argv) { return frame::ProgramMain(argc, argv, kSummary, configexport::ScrivaneMain); }
