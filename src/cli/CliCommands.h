#pragma once
// The headless tool `molvex-plan`: reads and writes plans as the editor does, for scripts.

#include <QByteArray>
#include <QStringList>
#include <iosfwd>

namespace molvex {
class TPlanDocument;
}

namespace molvex::cli {

enum ExitCode { kExitOk = 0, kExitError = 1, kExitUsage = 2 };

// Runs the tool and ends the process with its exit status; creates the Qt application
// itself (offscreen unless a platform is set).
[[noreturn]] void RunCli(int argc, char** argv);

// The command line without the program name; output and errors go to the given streams.
// A QGuiApplication must exist.
int RunCommand(const QStringList& args, std::ostream& out, std::ostream& err);

// A JSON summary of the plan: settings, layers, standard images and every object with
// its property lines.
QByteArray PlanInfoJson(TPlanDocument& plan);

}  // namespace molvex::cli
