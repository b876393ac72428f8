/*
 * Hands the command line to ProgramMain with Dialnix's summary and main procedure.
 */
#include "common/platform/program.h"
#include "common/program_summary.h"
#include "dialnix/summary.h"
#include "dialnix/dialnix.h"

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, dialnix::kSummary, dialnix::DialnixMain); }
