#pragma once
// Blinking is set up at run time and is not part of a plan script. These keep an
// object's blink set-up among its custom properties, under the reserved "$Blink" prefix,
// so that a saved plan can animate again after it is read:
//
//   $BlinkMode=2              the blink mode (1 pen, 2 brush, 3 picture, 4 font, 5 caption)
//   $BlinkPeriod=500          milliseconds
//   $BlinkPen=Red,3,0         colour, width, style
//   $BlinkBrush=Yellow,0      colour, style
//   $BlinkFont=12,White,B,Arial   size, colour, styles, name (the name may hold commas)
//   $BlinkCaption=Open        the other caption
//   $BlinkPicture=$Blink7     the standard picture holding the other picture
//
// Any program that keeps custom properties keeps these.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include "platform/drawing/GdiTypes.h"
#include "platform/images/Picture.h"

namespace molvex {

class TPlanDocument;
class TPlanObject;

// A stored set-up read back, values brought into range as RestartStoredBlinks brings
// them: the part that blinks and the look it blinks to (parts not stored stay unset).
struct TStoredBlink {
  quint8 mode = 1;
  int period = 500;
  std::optional<TPen> pen;
  std::optional<TBrush> brush;
  std::optional<TFont> font;
  std::optional<QByteArray> caption;
  std::optional<Picture> picture;
};
// None when the object holds no stored set-up.
std::optional<TStoredBlink> ReadStoredBlink(TPlanDocument& plan, const TPlanObject& object);

// "$Blink" followed by anything, in any letter case.
bool IsStoredBlinkKey(QByteArrayView key);

// Writes the set-up of every blinking object and removes it from objects that no longer
// blink. Blink pictures become standard pictures named "$Blink" and a number (the old
// ones are replaced). Children of composites are included.
void StoreBlinkSetups(TPlanDocument& plan);

// Starts every object that holds a stored set-up and is not blinking yet; values out of
// range are brought into range. Returns how many started.
int RestartStoredBlinks(TPlanDocument& plan);

}  // namespace molvex
