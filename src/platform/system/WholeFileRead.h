#pragma once
// Reading an open file whole into one buffer of its own, sized from the file; a big file
// is read on several threads, which share the copy and the zeroing of the fresh pages.
// A copy rather than a mapping of the file: a plan's objects keep their lines in the
// text for as long as the plan lives, and a mapped file that another program rewrote in
// place would change them under the plan, or end the process (SIGBUS) once it shrank.

#include <QByteArray>

class QFile;

namespace molvex {

// All of the file from where it stands; what could be read when a read fails (the
// file's error() then tells).
QByteArray ReadAllBytes(QFile& file);

}  // namespace molvex
