// The Move/Resize dialog as it is shown: each delta edit with its caption in full.

#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/dialogs/MoveResizeDialog.h"

namespace molvex::test {
namespace {

// The caption whose buddy is the edit.
QLabel* CaptionOf(const QWidget& dialog, const QWidget* edit) {
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->buddy() == edit) return label;
  return nullptr;
}

TEST(MoveResizeDialogTest, EachDeltaEditShowsItsWholeCaptionBesideIt) {
  TMoveResizeDialog dialog(nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QRect inside = dialog.rect();
  struct Case {
    QSpinBox* Edit;
    const char* Caption;
  };
  const Case cases[] = {{dialog.DeltaXEdit, "Delta &X:"}, {dialog.DeltaYEdit, "Delta &Y:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    QLabel* label = CaptionOf(dialog, c.Edit);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.Caption);
    EXPECT_TRUE(label->isVisible());
    const QRect caption = label->geometry();
    const QRect edit = c.Edit->geometry();
    EXPECT_TRUE(inside.contains(caption)) << "caption clipped by the dialog";
    EXPECT_TRUE(inside.contains(edit)) << "edit clipped by the dialog";
    // Room for the whole text, not a cut-off part of it.
    EXPECT_GE(caption.width(), label->sizeHint().width());
    EXPECT_GE(caption.height(), label->sizeHint().height());
    EXPECT_GE(edit.width(), c.Edit->minimumSizeHint().width());
    // Neither edit covers the caption.
    for (const Case& other : cases)
      EXPECT_FALSE(caption.intersects(other.Edit->geometry())) << other.Caption;
  }
  EXPECT_FALSE(dialog.DeltaXEdit->geometry().intersects(dialog.DeltaYEdit->geometry()));
}

}  // namespace
}  // namespace molvex::test
