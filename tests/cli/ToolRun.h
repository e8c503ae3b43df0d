#pragma once
// Runs the command-line tool in-process and keeps what it printed, for the CLI tests.

#include <QStringList>
#include <sstream>
#include <string>

#include "cli/CliCommands.h"

namespace molvex::test {

struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

inline ToolRun RunTool(const QStringList& args) {
  std::ostringstream out, err;
  const int code = cli::RunCommand(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace molvex::test
