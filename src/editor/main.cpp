// molvex-plan-editor [FILE.pln] [--quit-after-load]
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "editor/EditorApplication.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/MainForm.h"

int main(int argc, char** argv) {
  molvex::EditorApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Molvex Plan Editor"));
  QApplication::setApplicationName(QStringLiteral("Molvex Plan Editor"));
  QApplication::setApplicationVersion(QStringLiteral(MOLVEX_EDITOR_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("molvex-plan-editor"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Molvex Plan Editor: edits plan files (*.pln)."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A plan file to open."),
                               QStringLiteral("[FILE.pln]"));
  const QCommandLineOption quitAfterLoad(
      QStringLiteral("quit-after-load"),
      QStringLiteral("Show the window, read the file, draw once and quit without questions "
                     "or saving settings; exit status 1 when the file cannot be read "
                     "(for timing and scripts)."));
  parser.addOption(quitAfterLoad);
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    std::fprintf(stderr, "molvex-plan-editor: give at most one plan file\n");
    return 2;
  }
  const QString file = files.isEmpty() ? QString() : QFileInfo(files.first()).absoluteFilePath();

  molvex::QtEditorDialogs dialogs;
  molvex::TMainForm form(dialogs);
  app.SetErrorHandler([&form](const std::exception& error) { form.ShowException(error); });
  form.show();

  if (parser.isSet(quitAfterLoad)) {
    // Nobody is there to answer: images the plan lacks are not asked for, and an error
    // raised in an event goes to standard error instead of a box.
    form.Document().SetNeedHandlers({});
    app.SetErrorHandler(
        [](const std::exception& error) {
          std::fprintf(stderr, "molvex-plan-editor: %s\n", molvex::ErrorText(error).toLocal8Bit().constData());
        });
    QCoreApplication::processEvents();
    if (!file.isEmpty()) {
      try {
        form.OpenPlanFile(file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "molvex-plan-editor: %s\n", molvex::ErrorText(error).toLocal8Bit().constData());
        return 1;
      }
    }
    QCoreApplication::processEvents();
    return 0;
  }
  // Once the window is up: the offer to restore a plan a crash left behind, then the
  // file, as a click on a recent file would (asking only about a restored plan).
  QTimer::singleShot(0, &form, [&form, file] {
    form.OfferRecovery();
    if (!file.isEmpty()) form.RunCommand([&] { form.Document().Reopen(file); });
  });
  return app.exec();
}
