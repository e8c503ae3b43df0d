#pragma once
// Reading an open file whole into one buffer, sized from the file and, when big, in
// huge pages: a plan file of hundreds of megabytes then costs a few hundred page faults
// instead of a hundred thousand.

#include <QByteArray>

class QFile;

namespace molvex {

// All of the file from where it stands; what could be read when a read fails (the
// file's error() then tells).
QByteArray ReadAllBytes(QFile& file);

}  // namespace molvex
