#pragma once
/// \file
/// \brief Value types a host program uses with the plan widget: options, blink modes,
/// object keys and object descriptions.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <molvex/PlanExport.h>

namespace molvex {

class TPlanObject;

/// Plan text is bytes; lines of a script are kept as they were read.
using StringList = QList<QByteArray>;

/// A colour as the plan script writes it: 0x00BBGGRR, negative for system colours.
using ColorValue = qint32;

/// One switch of the plan's behaviour (TMolvexPlan::Options()).
enum TPlanOption : quint8 {
  poAutoAnimate = 1 << 0,            ///< animated kinds start animating when read
  poSavePictures = 1 << 1,           ///< object pictures are written into the plan script
  poSaveStandardPictures = 1 << 2,   ///< the standard pictures are written into the script
  poSaveBackgroundPicture = 1 << 3,  ///< the background picture is written into the script
  poChildrenClipping = 1 << 4,       ///< a composite's children are clipped to it
  /// A click selects and fires its events but never reorders objects or changes the plan.
  poKeepOrderOnClick = 1 << 5,
  /// A press finds the topmost object of every visible layer (the drawing order decides),
  /// not only one of the current layer.
  poHitAllLayers = 1 << 6,
};
/// The plan's options, one bit per TPlanOption.
using TPlanOptions = quint8;
/// The options of a new plan.
inline constexpr TPlanOptions kDefaultPlanOptions =
    poAutoAnimate | poSavePictures | poSaveStandardPictures;

/// What an alarm blink alternates (TMolvexPlan::BlinkObject).
enum class TBlinkMode : quint8 {
  Pen = 1,      ///< the outline alternates with the blink colour
  Brush = 2,    ///< the fill alternates with the blink colour
  Picture = 3,  ///< a picture object alternates with its blink picture
  Font = 4,     ///< a text alternates with its blink font
  Caption = 5,  ///< a text alternates with its blink caption
};

/// Names an object of a plan by its name or by its ID, for the calls of a host.
class MOLVEX_PLAN_EXPORT TObjectKey {
 public:
  /// The object of this name (compared ignoring ASCII case, the first in drawing order).
  TObjectKey(const QString& name) : FName(name) {}  // NOLINT: a name converts implicitly
  /// The object of this name.
  TObjectKey(const char* name) : FName(QString::fromUtf8(name)) {}  // NOLINT
  /// The object of this ID.
  static TObjectKey ById(qint32 id) {
    TObjectKey key{QString()};
    key.FId = id;
    key.FById = true;
    return key;
  }
  /// True when the key is an ID.
  bool IsId() const { return FById; }
  /// The name (empty for an ID key).
  const QString& Name() const { return FName; }
  /// The ID (0 for a name key).
  qint32 Id() const { return FId; }
  /// The key as a message shows it: "name 'Smoke 1'" or "ID 17".
  QString ToString() const;

 private:
  QString FName;
  qint32 FId = 0;
  bool FById = false;
};

/// What a host needs to know of one object: its identity and custom properties. Texts
/// are decoded as the editor shows them (UTF-8, else Windows-1252).
struct TPlanObjectInfo {
  bool valid = false;  ///< false for no object
  QString name;        ///< the object's name (may be empty)
  qint32 id = 0;       ///< the object's ID
  QString kind;        ///< the type word of its kind, as the plan script writes it ("Box")
  QString layer;       ///< the name of its layer
  /// The custom properties, key and value, in their order.
  QList<QPair<QString, QString>> properties;
};

}  // namespace molvex

Q_DECLARE_OPAQUE_POINTER(molvex::TPlanObject*)
