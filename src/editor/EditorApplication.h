#pragma once
// The editor's application object: an error that escapes an event handler (a pointer
// event of the plan, a paint) is shown in the error box instead of ending the program.

#include <QApplication>
#include <exception>
#include <functional>

namespace molvex {

class EditorApplication : public QApplication {
 public:
  EditorApplication(int& argc, char** argv);
  void SetErrorHandler(std::function<void(const std::exception&)> handler) {
    FErrorHandler = std::move(handler);
  }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::function<void(const std::exception&)> FErrorHandler;
  bool FReporting = false;
};

}  // namespace molvex
