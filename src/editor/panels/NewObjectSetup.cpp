#include "editor/panels/NewObjectSetup.h"

#include <QFile>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/PictureDialogs.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

// The file read as the given graphic type, as the dialog that offered it promised;
// raises the type's error for anything else.
Picture LoadPictureAs(const QString& path, GraphicKind kind) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  Picture picture;
  picture.loadFromBytes(kind, file.readAll());
  return picture;
}

QString ChoosePictureFile(EditorDocument& document, const FileDialogRequest& request) {
  return document.Dialogs().GetOpenFileName(document.Window(), request);
}

void AskForCaption(EditorDocument& document, TPlanText& text) {
  QString caption;
  if (!document.Dialogs().InputQuery(document.Window(), QStringLiteral("Text"),
                                     QStringLiteral("Enter the text: "), caption))
    caption.clear();
  text.SetCaption(EncodePlanText(caption));
}

// An unreadable file leaves the object as drawn (without a picture); the error box
// says why, and the drawing still ends with the select tool.
void LoadAniPicture(EditorDocument& document, TPlanAniPicture& picture) {
  const QString name = ChoosePictureFile(document, SelectAniPictureDialog());
  if (name.isEmpty()) return;
  document.Run([&] {
    picture.SetPicture(LoadPictureAs(name, GraphicKind::Bitmap));
    picture.SetImageCount(2);
    picture.Invalidate();
  });
}

void LoadAniGif(EditorDocument& document, TPlanAniGif& gif) {
  const QString name = ChoosePictureFile(document, SelectAniGifDialog());
  if (!name.isEmpty()) document.Run([&] { gif.SetGif(LoadPictureAs(name, GraphicKind::Gif)); });
  gif.Invalidate();
}

void LoadPicture(EditorDocument& document, TPlanPicture& picture) {
  const QString name = ChoosePictureFile(document, SelectPictureDialog());
  if (!name.isEmpty()) {
    document.Run([&] {
      Picture loaded;
      loaded.loadFromFile(name);
      picture.SetPicture(loaded);
    });
  }
  picture.Invalidate();
}

}  // namespace

// What the drawn object is given (a caption, a picture) is a step after its drawing.
void PlanAfterDrawNewObject(EditorDocument& document, TPlanObject* object) {
  if (!object) return;
  {
    const TObjectEdit edit(document, object);
    // First match: an animated picture is a picture too.
    if (auto* text = dynamic_cast<TPlanText*>(object))
      AskForCaption(document, *text);
    else if (auto* strip = dynamic_cast<TPlanAniPicture*>(object))
      LoadAniPicture(document, *strip);
    else if (auto* gif = dynamic_cast<TPlanAniGif*>(object))
      LoadAniGif(document, *gif);
    else if (auto* picture = dynamic_cast<TPlanPicture*>(object))
      LoadPicture(document, *picture);
  }
  // The plan has already left drawing mode: only the tool's look goes back.
  document.ShowSelectTool();
  document.UpdateCommands();
}

}  // namespace molvex
