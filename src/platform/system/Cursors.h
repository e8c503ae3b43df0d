#pragma once
// Cursor numbers as plan files and objects store them (the classic standard cursor
// identifiers, 0 and negative) and the Qt pointer shapes they stand for.

#include <Qt>

namespace molvex {

enum TCursorNumber : int {
  crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSize = -5,
  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
  crHandPoint = -21, crSizeAll = -22
};

// The pointer shape of a cursor number; unknown numbers (and the positive numbers of
// cursors an application registers) give the arrow.
Qt::CursorShape CursorShapeOf(int number);

// The cursor number showing a selection handle (1 to 9); crDefault for 0 and others.
int HandleCursor(int handle);

}  // namespace molvex
