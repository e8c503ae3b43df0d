#include "platform/system/WholeFileWrite.h"

#include <QSaveFile>

namespace molvex {

bool WriteAllBytes(QIODevice& device, QByteArrayView bytes) {
  for (qint64 written = 0; written < bytes.size();) {
    const qint64 n = device.write(bytes.data() + written, bytes.size() - written);
    if (n <= 0) return false;
    written += n;
  }
  return true;
}

bool WriteWholeFile(const QString& fileName, const QByteArrayView bytes) {
  QSaveFile file(fileName);
  // Unbuffered: a buffered write that fails only when flushed at commit (a full disk, a
  // file size limit) is not seen by QSaveFile, which would then report success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (!WriteAllBytes(file, bytes)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace molvex
