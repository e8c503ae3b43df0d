// Cursor numbers to Qt pointer shapes.

#include "platform/system/Cursors.h"

namespace molvex {

// Takes a plain int, so a number outside the enum needs no check first: it falls to the default
// arrow.
Qt::CursorShape CursorShapeOf(int number) {
  switch (number) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSize:
    case crSizeAll: return Qt::SizeAllCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;  // crDefault, crArrow and the rest
  }
}

// Opposite handles, n and n + 4, share a shape because they drag along the same axis. Handles 2
// and 6 both give crSizeNWSE, which CursorShapeOf turns into SizeFDiagCursor.
int HandleCursor(int handle) {
  switch (handle) {
    case 1:
    case 5: return crSizeWE;
    case 2:
    case 6: return crSizeNWSE;
    case 3:
    case 7: return crSizeNS;
    case 4:
    case 8: return crSizeNESW;
    case 9: return crDrag;
    default: return crDefault;
  }
}

}  // namespace molvex
