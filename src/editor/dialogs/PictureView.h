#pragma once
// PictureView: a still picture centred in the view, drawn by the picture itself, shrunk
// to fit when it is larger than the view.

#include <QWidget>

#include "platform/images/Picture.h"

namespace molvex {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  const Picture& GetPicture() const { return FPicture; }
  // Shows a copy of the picture; an empty picture empties the view.
  void SetPicture(const Picture& picture);
  void Clear();
  // Whether the picture's transparency applies when it is drawn.
  bool DrawsTransparent() const { return FTransparent; }
  void SetDrawsTransparent(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Picture FPicture;
  bool FTransparent = false;
};

// Where an image of `size` goes in `area`: centred, at its own size or shrunk to fit
// with its proportions kept.
QRect CentredImageRect(QSize size, const QRect& area);

}  // namespace molvex
