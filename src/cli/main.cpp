#include "cli/CliCommands.h"

int main(int argc, char** argv) { return molvex::cli::RunCli(argc, argv); }
