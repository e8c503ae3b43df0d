#pragma once
// The one Qt application a benchmark program needs for plan widgets, on the offscreen
// platform unless another is chosen; created at the first call.

#include <QApplication>

inline QApplication* BenchApplication() {
  static int argc = 1;
  static char name[] = "molvex-bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return app;
}
