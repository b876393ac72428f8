/*
 * Hands the command line to CallmarkMain through ProgramMain, together with the program's summary.
 */
#include "common/platform/program.h"
#include "common/program_summary.h"
#include "callmark/summary.h"
#include "callmark/callmark.h"

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, callmark::kSummary, callmark::CallmarkMain); }
