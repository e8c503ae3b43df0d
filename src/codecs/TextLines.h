#pragma once
// Text files as lines: a line ends at CR LF, LF or CR; a zero byte ends the text.
// Written back with CR LF after every line.

#include <QByteArray>
#include <QByteArrayView>

#include "codecs/PlanUtils.h"

namespace molvex {

StringList SplitTextLines(const QByteArray& text);
QByteArray JoinTextLines(const StringList& lines);  // each line followed by CR LF

}  // namespace molvex
