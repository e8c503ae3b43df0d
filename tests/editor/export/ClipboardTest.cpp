// Copy to clipboard and paint to desktop: the plan as a picture outside the window.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include "editor/export/ExportFixture.h"

namespace molvex::test {
namespace {

class ClipboardTest : public ExportFixture {};

TEST_F(ClipboardTest, CopyPutsThePlanAtTheControlSizeOnTheClipboard) {
  struct Case {
    QAction* EditorActions::*Zoom;  // null: as opened
    QAction* EditorActions::*Copy;
    QSize Expected;
  };
  // The cases build on each other in one window: zooming takes 500 x 400 by 1.2 to 600 x 480, and
  // the last case has to come back from there. Between them they use both the menu item and the
  // button.
  const Case cases[] = {
      {nullptr, &EditorActions::PlanCopyToClipboardItem, {500, 400}},
      {&EditorActions::ScaleZoomItem, &EditorActions::PlanCopyToClipboardButton, {600, 480}},
      {&EditorActions::Scale100Item, &EditorActions::PlanCopyToClipboardItem, {500, 400}},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE((A().*c.Copy)->objectName().toStdString());
    // Text is put there first, so that a copy which left the old contents in place would be
    // noticed.
    clipboard->setText(QStringLiteral("earlier"));
    if (c.Zoom) (A().*c.Zoom)->trigger();
    (A().*c.Copy)->trigger();
    ASSERT_EQ(Dialogs.Errors, QStringList());
    ASSERT_TRUE(clipboard->mimeData()->hasImage());
    EXPECT_FALSE(clipboard->mimeData()->hasText());  // replaced, not added to
    const QImage image = clipboard->image();
    EXPECT_EQ(image.size(), c.Expected);
    ExpectBarColours(image);
    EXPECT_TRUE(Form->Saved());
  }
}

TEST_F(ClipboardTest, PaintToDesktopCoversTheScreenUntilAClick) {
  // Finds the overlay by its Qt::Tool flag among the visible top-level windows. A window that is
  // closed but not yet deleted no longer counts.
  const auto overlays = [] {
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->windowFlags().testFlag(Qt::Tool)) shown.append(window);
    return shown;
  };
  // With none shown beforehand, the single window found later must come from the command.
  ASSERT_TRUE(overlays().isEmpty());
  A().PlanPaintToDesktopItem->trigger();
  const QList<QWidget*> shown = overlays();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(Dialogs.Errors, QStringList());
  EXPECT_TRUE(Form->Saved());
  shown[0]->close();
  EXPECT_TRUE(overlays().isEmpty());
}

}  // namespace
}  // namespace molvex::test
