/*
 * Starts the program by handing DialnixMain to the platform's RunMain.
 */
#include "dialnix.h"
#include "platform/program.h"

int main(int argc, char** argv) { return platform::RunMain(argc, argv, modemcmd::DialnixMain); }
