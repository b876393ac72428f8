#include "common/platform/program.h"
#include "common/program_summary.h"
#include "grabwise/summary.h"
#include "grabwise/grabwise.h"

int main(int argc, char** argv) { return common::ProgramMain(argc, argv, grabwise::kSummary, grabwise::GrabwiseMain); }
