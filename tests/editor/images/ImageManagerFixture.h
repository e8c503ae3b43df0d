#pragma once
// A main window whose plan holds standard images made here (no picture files needed),
// and managers opened on it without their modal loop.

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <memory>

#include "codecs/PlanUtils.h"
#include "editor/EditorFixture.h"
#include "editor/dialogs/StandardAniGifsForm.h"
#include "editor/dialogs/GifAnimator.h"
#include "editor/dialogs/PictureView.h"
#include "editor/dialogs/StandardPicturesForm.h"
#include "platform/images/Bitmap.h"
#include "platform/raster/GifWriter.h"
#include "platform/images/PictureText.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex::test {

inline Picture BitmapPicture(QSize size, QColor color = Qt::red, bool transparent = false) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  Picture picture;
  picture.setGraphic(Bitmap::fromImage(image));
  picture.setTransparent(transparent);
  return picture;
}

// A GIF of one frame per delay, each a different colour, so every frame differs.
inline Picture GifPicture(const QList<int>& delays, QSize size = QSize(8, 6)) {
  GifWriter writer(size);
  int hue = 0;
  for (int delay : delays) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 255, 255));
    hue = (hue + 97) % 360;
    writer.addFrame(image, delay);
  }
  Picture gif;
  gif.loadFromBytes(GraphicKind::Gif, writer.finish());
  return gif;
}

inline QByteArray StdPictureLine(const QByteArray& name, Picture picture) {
  return "StandardPicture " + name + "," + PictureToText(picture) + "\r\n";
}
inline QByteArray StdAniGifLine(const QByteArray& name, const Picture& gif) {
  return "StandardAniGif " + name + "," + StreamToHex(gif.saveToBytes()) + "\r\n";
}
// A picture or animated GIF object using a standard image.
inline QByteArray UserBlock(const char* kind, const QByteArray& name, const QByteArray& standard) {
  return QByteArray("Object ") + kind + "\r\n  Name=" + name +
         "\r\n  Layer=0\r\n  X1=10\r\n  Y1=10\r\n  X2=50\r\n  Y2=50\r\n  Graphic=%" + standard +
         "%\r\nEnd\r\n";
}

inline QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
  return items;
}

class ImageManagerTest : public EditorTest {
 protected:
  TMolvexPlan& Plan() const { return *Form->Plan; }

  // Opens a plan of the given standard image lines and object blocks; saved afterwards.
  void OpenPlan(const QByteArray& lines) {
    Form->OpenPlanFile(WriteFile("images.pln", "Scale 500,400\r\nNewLayer Default,1,0\r\n" + lines));
    ASSERT_TRUE(Form->Saved());
  }
  QString WritePicture(const QString& name, const Picture& picture) const {
    return WriteFile(name, picture.saveToBytes());
  }
  // A manager on the plan as it is when shown.
  template <class Manager>
  std::unique_ptr<Manager> Open() {
    auto manager = std::make_unique<Manager>(Dialogs, Form.get());
    manager->SetTargetPlan(&Plan());
    manager->FormShow();
    return manager;
  }
  // The buttons that need a selected entry, in the order Rename, Select, Delete, Copy, Paste.
  static QList<bool> ItemButtonsEnabled(const TStandardImagesForm& form) {
    QList<bool> enabled;
    for (QPushButton* b : {form.RenameButton, form.SelectPictureButton, form.DeleteButton,
                           form.CopyButton, form.PasteButton})
      enabled.append(b->isEnabled());
    return enabled;
  }
  TPlanObject* Named(const char* name) const { return Plan().FindObjectByName(QByteArrayView(name)); }
  static const Picture& Preview(const TStandardImagesForm& form) {
    if (auto* gifs = dynamic_cast<const TStandardAniGifsForm*>(&form)) return gifs->GIFAnimator->Gif();
    return dynamic_cast<const TStandardPicturesForm&>(form).SPImage->GetPicture();
  }
};

}  // namespace molvex::test
