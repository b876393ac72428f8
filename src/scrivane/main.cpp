/*
 * Hands the command line, program summary and main procedure to the shared start-up.
 */
#include "common/platform/program.h"
#include "common/program_summary.h"
#include "scrivane/summary.h"
#include "scrivane/scrivane.h"

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, scrivane::kSummary, scrivane::ScrivaneMain); }
