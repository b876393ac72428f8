/*
 * Starts the program by handing GrabwiseMain to the platform's RunMain.
 */
#include "grabwise.h"
#include "platform/program.h"

int main(int argc, char** argv) { return platform::RunMain(argc, argv, requesttest::GrabwiseMain); }
