// GifWriter: giflib's encoder fed frame by frame into memory.

#include "platform/raster/GifWriter.h"

#include <gif_lib.h>

#include <QList>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/raster/GifQuantizer.h"
#include "platform/images/Graphic.h"

namespace molvex {

namespace {

[[noreturn]] void fail(const std::string& why) { throw EGraphicError("Cannot write GIF animation: " + why); }

std::string gifError(int code) {
  const char* text = GifErrorString(code);
  return text ? std::string(text) : "error " + std::to_string(code);
}

int appendToArray(GifFileType* gif, const GifByteType* buffer, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), length);
  return length;
}

// Hundredths of a second, rounded to the nearest.
int centiseconds(qint64 ms) { return int((ms + 5) / 10); }

bool sameFormatFamily(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// The smallest rectangle holding every pixel that differs; empty when none does.
// Both images are RGB32 or ARGB32 of one size, whose pixels compare as QRgb.
QRect changedRect(const QImage& a, const QImage& b) {
  const int w = a.width();
  const size_t rowBytes = size_t(w) * sizeof(QRgb);
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(pa, pb, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (x < left && pa[x] == pb[x]) ++x;
    left = std::min(left, x);
    x = w - 1;
    while (x > right && pa[x] == pb[x]) --x;
    right = std::max(right, x);
  }
  if (top < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The area with every pixel made opaque, keeping its colour.
QImage opaqueCopy(const QImage& image, const QRect& area) {
  QImage copy = image.copy(area);
  if (!copy.hasAlphaChannel()) return copy;
  for (int y = 0; y < copy.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) line[x] |= 0xFF000000u;
  }
  return copy;
}

}  // namespace

struct GifWriter::State {
  QSize screen;
  Frames kind = Frames::Opaque;
  QByteArray out;
  GifFileType* gif = nullptr;
  QImage last;                // the last frame as given (RGB32 or ARGB32)
  qsizetype delayOffset = -1;  // where the last frame's delay sits in `out`
  qint64 lastDelayMs = 0;
  int frames = 0;

  ~State() {
    if (gif) {
      int ignored = 0;
      EGifCloseFile(gif, &ignored);
    }
  }

  void check(int result) {
    if (result == GIF_ERROR) fail(gifError(gif->Error));
  }

  void writeLoopExtension(int loopCount) {
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
    const GifByteType loop[3] = {1, GifByteType(loopCount & 0xFF), GifByteType((loopCount >> 8) & 0xFF)};
    check(EGifPutExtensionBlock(gif, 3, loop));
    check(EGifPutExtensionTrailer(gif));
  }

  // The area of `last` in `area` as one GIF image with its own colour table.
  void writeImage(const QRect& area) {
    const GifQuantized q = QuantizeForGif(kind == Frames::Opaque ? opaqueCopy(last, area) : last.copy(area));
    GraphicsControlBlock control{};
    // Transparent frames need a clear screen under them; opaque ones build on the last.
    control.DisposalMode = kind == Frames::Transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = q.transparentIndex >= 0 ? q.transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    const qsizetype at = out.size();
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block));
    // The delay is known only once the next different frame comes, so it is filled in
    // afterwards: introducer, label, size, flags, then the delay low byte first.
    if (out.size() < at + 6 || uchar(out[at]) != 0x21 || uchar(out[at + 1]) != 0xF9 || out[at + 2] != 4)
      fail("unexpected graphic control block");
    delayOffset = at + 4;
    lastDelayMs = 0;

    const int bits = std::max(1, GifBitSize(int(q.palette.size())));
    std::vector<GifColorType> colors(size_t(1) << bits, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < q.palette.size(); ++i)
      colors[size_t(i)] = GifColorType{GifByteType(qRed(q.palette[i])), GifByteType(qGreen(q.palette[i])),
                                       GifByteType(qBlue(q.palette[i]))};
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    if (!map) fail(gifError(E_GIF_ERR_NOT_ENOUGH_MEM));
    const int put = EGifPutImageDesc(gif, area.x(), area.y(), area.width(), area.height(), false, map);
    GifFreeMapObject(map);  // giflib keeps its own copy
    check(put);
    auto* indices = reinterpret_cast<GifPixelType*>(const_cast<char*>(q.indices.constData()));
    for (int y = 0; y < area.height(); ++y)
      check(EGifPutLine(gif, indices + qsizetype(y) * area.width(), area.width()));
    ++frames;
  }

  void storeDelay(int cs) {
    out[delayOffset] = char(cs & 0xFF);
    out[delayOffset + 1] = char((cs >> 8) & 0xFF);
  }

  void lengthenLastFrame(qint64 ms) {
    lastDelayMs += ms;
    while (centiseconds(lastDelayMs) > 0xFFFF) {
      storeDelay(0xFFFF);
      const qint64 rest = lastDelayMs - kMaxFrameDelayMs;
      // Opaque frames build on the screen, so one unchanged pixel carries the time on;
      // a transparent frame clears the screen after it and has to be repeated whole.
      writeImage(kind == Frames::Opaque ? QRect(0, 0, 1, 1) : last.rect());
      lastDelayMs = rest;
    }
    storeDelay(centiseconds(lastDelayMs));
  }
};

GifWriter::GifWriter(QSize screen, int loopCount, Frames frames) : d_(std::make_unique<State>()) {
  if (screen.width() <= 0 || screen.height() <= 0) fail("the screen is empty");
  if (screen.width() > kMaxSide || screen.height() > kMaxSide) fail("the screen is too large");
  if (loopCount < -1 || loopCount > 0xFFFF) fail("the loop count must be -1 to 65535");
  d_->screen = screen;
  d_->kind = frames;
  int error = 0;
  d_->gif = EGifOpen(&d_->out, appendToArray, &error);
  if (!d_->gif) fail(gifError(error));
  EGifSetGifVersion(d_->gif, true);
  // No global table: every frame carries the colours it uses.
  d_->check(EGifPutScreenDesc(d_->gif, screen.width(), screen.height(), 8, 0, nullptr));
  if (loopCount >= 0) d_->writeLoopExtension(loopCount);
}

GifWriter::~GifWriter() = default;

void GifWriter::addFrame(const QImage& source, int delayMs) {
  if (!d_->gif) fail("the file is already finished");
  if (source.size() != d_->screen) fail("a frame does not have the screen's size");
  if (delayMs < 0) fail("a frame delay is negative");
  const QImage image = sameFormatFamily(source) ? source : source.convertToFormat(QImage::Format_ARGB32);
  if (d_->frames > 0) {
    // A frame sharing the last one's pixels is the common case of a still scene.
    const QRect changed = image.cacheKey() == d_->last.cacheKey() ? QRect() : changedRect(d_->last, image);
    if (changed.isEmpty()) {
      d_->lengthenLastFrame(delayMs);
      return;
    }
    d_->last = image;
    d_->writeImage(d_->kind == Frames::Opaque ? changed : image.rect());
  } else {
    d_->last = image;
    d_->writeImage(image.rect());
  }
  d_->lengthenLastFrame(delayMs);
}

int GifWriter::frameCount() const { return d_->frames; }

QSize GifWriter::screenSize() const { return d_->screen; }

QByteArray GifWriter::finish() {
  if (!d_->gif) fail("the file is already finished");
  if (d_->frames == 0) fail("the animation has no frame");
  int error = 0;
  const int closed = EGifCloseFile(d_->gif, &error);
  d_->gif = nullptr;
  if (closed == GIF_ERROR) fail(gifError(error));
  d_->last = QImage();
  return std::move(d_->out);
}

}  // namespace molvex
