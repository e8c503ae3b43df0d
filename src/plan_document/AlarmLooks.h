#pragma once
// The looks a monitoring host gives objects at run time: a steady state look (pen and
// brush colours) and an alarm blink, one set of them per document. For each object with
// an alarm it keeps the object's own look as the plan has it, so that stopping or
// clearing returns to it exactly, and so that the plan script never shows an alarm:
// the writer puts the own looks back while it writes (TOwnLooks). What is shown lives in
// the objects' fields, so every drawing and export shows it.
//
// The widget's thread only, except BlinkingKeys.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"

namespace molvex {

class TPlanDocument;
class TPlanObject;

class TAlarmLooks : public QObject {
  Q_OBJECT

 public:
  // What a blink alternates (the values of the host's TBlinkMode).
  enum TPart : quint8 { Pen = 1, Brush = 2, PicturePart = 3, Font = 4, Caption = 5 };
  static constexpr int kMinPeriod = 50;
  static constexpr int kMaxPeriod = 60000;

  // The document's looks, made at the first use; they live as long as the document.
  static TAlarmLooks& Of(TPlanDocument& document);
  // None when the document never had an alarm.
  static TAlarmLooks* Find(const TPlanDocument& document);

  // Why the object cannot blink that part; empty when it can.
  static QString RefusedPart(const TPlanObject* object, quint8 part);
  // The blink colour used when the host gives none: the object's own, else red.
  static ColorValue DefaultBlinkColor(TPlanObject* object, quint8 part);

  // Blinks the part (RefusedPart must be empty), showing the blink look at once; a blink
  // already running is replaced. The period is brought into kMinPeriod .. kMaxPeriod.
  void Blink(TPlanObject* object, quint8 part, int periodMs, ColorValue color);
  // Back to the state look, or the own look; false when the object was not blinking.
  bool StopBlink(TPlanObject* object);
  bool IsBlinking(const TPlanObject* object) const;
  // A steady look over the own one; nullopt keeps that part's own colour.
  void SetState(TPlanObject* object, std::optional<ColorValue> pen, std::optional<ColorValue> brush);
  // Back to the own look (a running blink then alternates with it).
  void ClearState(TPlanObject* object);
  // Objects with a state look or a blink.
  int Count() const { return int(FLooks.size()); }

  // Parts of a look an object is drawn with for a moment (an export of its blink look).
  struct TLookParts {
    std::optional<TPen> pen;
    std::optional<TBrush> brush;
    std::optional<TFont> font;
    std::optional<QByteArray> caption;
    std::optional<Picture> picture;
  };
  // Runs `draw` while the object shows the parts over its look, then puts its look back
  // exactly; nothing is repainted or signalled.
  static void DrawWithLook(TPlanObject* object, const TLookParts& parts, const std::function<void()>& draw);

  // The names and IDs of the blinking objects, for other threads; it outlives the
  // looks for whoever keeps it.
  struct TBlinkingKeys {
    // With several objects of one name, any of them blinking answers true; names are
    // compared ignoring ASCII case.
    bool Contains(bool byId, qint32 id, const QByteArray& name) const;

    mutable QMutex mutex;
    QList<qint32> ids;
    QList<QByteArray> names;
  };
  std::shared_ptr<const TBlinkingKeys> BlinkingKeys() const { return FKeys; }

  // While one lives, the objects show their own looks again (no repaint): the plan
  // script is written from them. Nests.
  class TOwnLooks {
   public:
    explicit TOwnLooks(TAlarmLooks* looks);
    ~TOwnLooks();
    TOwnLooks(const TOwnLooks&) = delete;
    TOwnLooks& operator=(const TOwnLooks&) = delete;

   private:
    TAlarmLooks* FLooks;
  };

 private:
  explicit TAlarmLooks(TPlanDocument& document);

  struct TLook {
    TPen pen;
    TBrush brush;
    TFont font;
    QByteArray caption;
    Picture picture;
  };
  struct TEntry {
    TLook own;  // as the plan has it
    std::optional<ColorValue> statePen;
    std::optional<ColorValue> stateBrush;
    quint8 part = 0;  // 0: no blink
    ColorValue blinkColor = 0;
    int timer = 0;
    bool on = false;  // the blink look is shown
  };

  TEntry& EntryFor(TPlanObject* object);
  // The look the entry stands for now.
  TLook Shown(const TPlanObject* object, const TEntry& entry) const;
  // Puts a look into the object's fields; repaints unless quiet.
  static void Put(TPlanObject* object, const TLook& look, bool repaint);
  void Step(TPlanObject* object);
  void EndBlink(TPlanObject* object, TEntry& entry);
  // An entry without state or blink goes, its own look put back.
  void DropIfPlain(TPlanObject* object);
  void Forget(TPlanObject* object);
  void UpdateBlinkingKeys();

  TPlanDocument& FDocument;
  std::unordered_map<TPlanObject*, TEntry> FLooks;
  int FOwnDepth = 0;
  std::shared_ptr<TBlinkingKeys> FKeys = std::make_shared<TBlinkingKeys>();
};

}  // namespace molvex
