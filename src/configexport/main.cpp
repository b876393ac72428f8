/*
 * Starts the program by handing ScrivaneMain to RunMain.
 */
#include "platform/program.h"
#include "scrivane.h"

int main(int argc, char** argv) { return platform::RunMain(argc, argv, configexport::ScrivaneMain); }
