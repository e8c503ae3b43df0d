#include "editor/EditorApplication.h"

#include <cstdio>

#include "editor/EditorDocument.h"

namespace molvex {

EditorApplication::EditorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    // An error raised while its own box is up (a paint behind the box, say) is not
    // shown again, so one fault cannot stack boxes without end.
    if (FErrorHandler && !FReporting) {
      FReporting = true;
      FErrorHandler(error);
      FReporting = false;
    } else {
      std::fprintf(stderr, "molvex-plan-editor: %s\n", ErrorText(error).toLocal8Bit().constData());
    }
    return false;
  }
}

}  // namespace molvex
