/*
 * Hands the command line to RunCli, which ends the process itself.
 */
#include "cli/CliCommands.h"

int main(int argc, char** argv) { molvex::cli::RunCli(argc, argv); }
