// Decoding and encoding speed of the raster graphics on a 4 Mpixel photo-like
// picture, and what a decoded picture costs in memory.
//
// Counters: bytes_per_second is file bytes; Mpixel/s the picture's pixels;
// kept_MB the decoded pixel data plus file bytes a loaded graphic holds (for a GIF
// after its screen was composed once, as when it is drawn); file_MB the encoded size.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include "platform/images/Bitmap.h"
#include "platform/raster/GifImage.h"
#include "platform/raster/JpegImage.h"

namespace {

using namespace molvex;

// Gives 2048 * 2048 / 1e6 = 4.194304 megapixels, the amount of work setRates credits to each
// iteration.
constexpr int kSide = 2048;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

// Smooth gradients with noise: a photograph's mix of flat areas and fine detail.
const QImage& photo() {
  // Built on the first call and shared afterwards. The fixed seed gives every run the same pixels,
  // so encoded sizes and times can be compared between runs.
  static const QImage image = [] {
    QImage img(kSide, kSide, QImage::Format_RGB32);
    QRandomGenerator rng(2024);
    for (int y = 0; y < kSide; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < kSide; ++x) {
        // One noise value from -12 to 11 serves all three channels, halved for green. The clamp
        // below is needed because the sums leave the byte range: at x = 0 red can be -12, and qRgb
        // would keep only its low 8 bits, giving 244.
        const int n = int(rng.bounded(24u)) - 12;
        const int r = x * 255 / kSide + n;
        const int g = (x + y) * 255 / (2 * kSide) + n / 2;
        const int b = 255 - y * 255 / kSide + n;
        line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
      }
    }
    return img;
  }();
  return image;
}

// The values double as the benchmark argument and as the index into the cache in encoded(), so a
// new format also needs a larger array there and a new argument label.
enum Format { kBmp, kJpeg, kGif };

QByteArray encode(Format format) {
  switch (format) {
    case kBmp:
      return Bitmap::fromImage(photo())->saveToBytes();
    case kJpeg:
      return JpegImage::fromImage(photo()).saveToBytes();
    case kGif:
      return GifImage::fromImage(photo()).saveToBytes();
  }
  return {};
}

// Encodes each format on first use and keeps the bytes; an empty entry means not encoded yet.
// BM_Decode calls this before its loop, which keeps encoding out of the decode time.
const QByteArray& encoded(Format format) {
  static QByteArray files[3];
  if (files[format].isEmpty()) files[format] = encode(format);
  return files[format];
}

// The casts are unchecked, so the graphic must come from makeGraphic with the same format.
qint64 keptBytes(Format format, const Graphic& graphic) {
  switch (format) {
    case kBmp:
      return static_cast<const Bitmap&>(graphic).image().sizeInBytes() + graphic.saveToBytes().size();
    case kJpeg:
      return static_cast<const JpegImage&>(graphic).pixelBytes() + graphic.saveToBytes().size();
    case kGif: {
      const auto& gif = static_cast<const GifImage&>(graphic);
      // Composing comes first so that pixelBytes includes the screen a drawn GIF holds.
      gif.composeFrame(gif.currentFrame());
      return gif.pixelBytes() + graphic.saveToBytes().size();
    }
  }
  return 0;
}

std::unique_ptr<Graphic> makeGraphic(Format format) {
  switch (format) {
    case kBmp:
      return std::make_unique<Bitmap>();
    case kJpeg:
      return std::make_unique<JpegImage>();
    case kGif:
      return std::make_unique<GifImage>();
  }
  return nullptr;
}

// kIsRate divides by the elapsed time: 10 iterations in 0.5 s give 41.94 / 0.5, about 84 Mpixel/s.
void setRates(benchmark::State& state, qint64 fileBytes) {
  state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes);
  state.counters["Mpixel/s"] = benchmark::Counter(double(state.iterations()) * kMegapixels, benchmark::Counter::kIsRate);
  state.counters["file_MB"] = double(fileBytes) / 1e6;
}

void BM_Decode(benchmark::State& state) {
  const Format format = Format(state.range(0));
  const QByteArray& bytes = encoded(format);
  // Declared outside the loop so that the last decoded graphic survives for keptBytes. Releasing
  // the previous one falls within the timing.
  std::unique_ptr<Graphic> graphic;
  for (auto _ : state) {
    graphic = makeGraphic(format);
    graphic->loadFromBytes(bytes);
    benchmark::DoNotOptimize(graphic->size());
  }
  setRates(state, bytes.size());
  state.counters["kept_MB"] = double(keptBytes(format, *graphic)) / 1e6;
}

void BM_Encode(benchmark::State& state) {
  const Format format = Format(state.range(0));
  qint64 size = 0;
  for (auto _ : state) {
    const QByteArray bytes = encode(format);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.constData());
  }
  setRates(state, size);
}

void formats(benchmark::internal::Benchmark* b) {
  b->ArgName("bmp0_jpeg1_gif2")->Arg(kBmp)->Arg(kJpeg)->Arg(kGif)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Decode)->Apply(formats);
BENCHMARK(BM_Encode)->Apply(formats);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application object is built, since Qt picks its platform plugin there;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
