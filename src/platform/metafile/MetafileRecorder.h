#pragma once
// A paint device that records what QPainter draws as an enhanced metafile (EMF)
// or a placeable Windows metafile (WMF), through libUEMF's record writers. The
// reference device is a 96 dpi screen; coordinates are recorded in its pixels.
//
//   MetafilePaintDevice device(QSize(400, 300), MetafilePaintDevice::Format::Emf);
//   { QPainter p(&device); plan.PaintTo(p, ...); }
//   QByteArray file = device.finish();

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <memory>

namespace molvex {

class Metafile;
class MetafileRecorderEngine;

class MetafilePaintDevice : public QPaintDevice {
 public:
  enum class Format { Emf, Wmf };

  explicit MetafilePaintDevice(QSize sizeInPixels, Format format = Format::Emf);
  ~MetafilePaintDevice() override;
  MetafilePaintDevice(const MetafilePaintDevice&) = delete;
  MetafilePaintDevice& operator=(const MetafilePaintDevice&) = delete;

  QPaintEngine* paintEngine() const override;

  QSize size() const { return size_; }
  Format format() const { return format_; }

  // Ends the recording and returns the file bytes (the same bytes on every
  // later call). Any painter on the device must have ended.
  QByteArray finish();
  // finish(), loaded as a metafile graphic.
  std::unique_ptr<Metafile> toMetafile();

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  Format format_;
  std::unique_ptr<MetafileRecorderEngine> engine_;
  QByteArray finished_;
  bool isFinished_ = false;
};

}  // namespace molvex
