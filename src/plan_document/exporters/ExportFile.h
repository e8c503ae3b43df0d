#pragma once
// The last step every export shares: the file made in memory written in one go.

#include <QByteArray>
#include <QString>

namespace molvex {

// Raises "Cannot create file NAME" when the file cannot be written whole (no partial
// file stays).
void WriteExportFile(const QString& fileName, const QByteArray& bytes);
[[noreturn]] void ThrowCannotCreate(const QString& fileName);

}  // namespace molvex
