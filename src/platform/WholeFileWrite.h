#pragma once
// Writing a file in one go: the bytes go to a temporary file beside it, which replaces
// the file only when everything was written, so a failure never leaves a partial or
// damaged file.

#include <QByteArray>
#include <QString>

namespace molvex {

// False when the file could not be written in full; the old file is then untouched.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes);

}  // namespace molvex
