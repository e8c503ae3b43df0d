#pragma once
// Writing a file in one go: the bytes go to a temporary file beside it, which replaces
// the file only when everything was written, so a failure never leaves a partial or
// damaged file.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace molvex {

// False when the file could not be written in full; the old file is then untouched.
bool WriteWholeFile(const QString& fileName, const QByteArrayView bytes);
// Writes all the bytes to an open device, retrying short writes; false when a write fails.
// Callers that stream a file in pieces write each piece with it.
bool WriteAllBytes(QIODevice& device, QByteArrayView bytes);

}  // namespace molvex
