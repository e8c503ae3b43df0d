#pragma once
// Plans of every kind made by the shared generator (../shared/tools/genplan.py beside the
// project), and the process's memory as the kernel counts it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace molvex {

// The plan a benchmark was given (its first free argument, else the environment variable
// `variable`), or one of `objects` objects generated into `dir`; empty with a message
// on standard error when there is neither.
inline QString BenchPlanFile(int argc, char** argv, const char* variable, int objects,
                             const QTemporaryDir& dir) {
  if (argc > 1) return QString::fromLocal8Bit(argv[1]);
  if (!qEnvironmentVariableIsEmpty(variable)) return qEnvironmentVariable(variable);
  const QString tool = QDir(QStringLiteral(MOLVEX_SOURCE_DIR)).filePath(QStringLiteral("../shared/tools/genplan.py"));
  if (!QFile::exists(tool)) {
    std::fprintf(stderr, "skipped: %s not found; give a plan file or set %s\n", qPrintable(tool), variable);
    return {};
  }
  const QString prefix = dir.filePath(QStringLiteral("plan"));
  std::fprintf(stderr, "generating a plan of %d objects...\n", objects);
  QProcess generator;
  generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  generator.setStandardOutputFile(QProcess::nullDevice());
  generator.start(QStringLiteral("python3"), {tool, QStringLiteral("--objects"), QString::number(objects),
                                              QStringLiteral("--seed"), QStringLiteral("1"),
                                              QStringLiteral("--no-svg"), QStringLiteral("-o"), prefix});
  if (!generator.waitForFinished(-1) || generator.exitStatus() != QProcess::NormalExit ||
      generator.exitCode() != 0) {
    std::fprintf(stderr, "skipped: %s failed\n", qPrintable(tool));
    return {};
  }
  return prefix + QStringLiteral(".pln");
}

// A "Vm...:  N kB" line of /proc/self/status, in bytes.
inline double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) * 1024.0;
  return 0;
}
inline double PeakResidentBytes() { return StatusBytes("VmHWM"); }
inline double ResidentBytes() { return StatusBytes("VmRSS"); }

}  // namespace molvex
