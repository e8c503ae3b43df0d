/*
 * Turns GIF bytes into a shared list of indexed frames through giflib, composes whole screens from
 * that list, and encodes single-frame GIFs. Loading runs decodeGif, which checks sizes before it
 * allocates frame pixels and throws on failure; the finished GifData is then held through pointers
 * to const by pictures and their composers. Drawing goes through a composer created on first use,
 * which keeps one canvas and steps it forward: dispose of the frame shown, then draw the next.
 * Replacing a picture's data must also drop its composer, because the composer holds the data it
 * was built with.
 */
#include "platform/raster/GifImage.h"

#include <gif_lib.h>

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/raster/GifQuantizer.h"

namespace molvex {

struct GifData {
  // Kept beside the decoded frames because saving returns these bytes as they are, with no
  // re-encoding.
  QByteArray fileBytes;
  QSize screen;
  QList<QRgb> globalPalette;
  int backgroundIndex = -1;
  int loopCount = -1;
  std::vector<GifFrame> frames;
  bool anyTransparent = false;
};

namespace {

// GIF coordinates are 16-bit; a frame reaching past them is not a frame of any screen.
constexpr int kMaxCoordinate = 65535;

[[noreturn]] void fail(const std::string& why) { throw EGraphicError("Invalid GIF image: " + why); }

std::string gifError(int code) {
  const char* text = GifErrorString(code);
  return text ? std::string(text) : "error " + std::to_string(code);
}

// The read position giflib's callback works from. It must outlive the decoder, which keeps only a
// pointer to it.
struct MemoryReader {
  const char* data;
  qsizetype size;
  qsizetype pos = 0;
};

// Hands giflib up to length bytes and returns how many there were: with 10 bytes left and 64 asked
// for, it copies 10 and returns 10. The short count is how giflib notices the end of the data and
// sets D_GIF_ERR_READ_FAILED, which decodeGif tests for.
int readFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const qsizetype n = std::clamp<qsizetype>(reader->size - reader->pos, 0, length);
  std::memcpy(buffer, reader->data + reader->pos, size_t(n));
  reader->pos += n;
  return int(n);
}

int writeToArray(GifFileType* gif, const GifByteType* buffer, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), length);
  return length;
}

// Closes the decoder on each way out of decodeGif, including the exceptions thrown by fail. The
// close error is dropped because the frames have already been copied out by then.
struct DecoderCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using DecoderPtr = std::unique_ptr<GifFileType, DecoderCloser>;

// Copies the colours out, since giflib owns the map and frees it with the decoder. A missing map
// gives an empty list, which callers take as "no table".
QList<QRgb> paletteOf(const ColorMapObject* map) {
  QList<QRgb> colors;
  if (!map || !map->Colors) return colors;
  const int count = std::clamp(map->ColorCount, 0, 256);
  colors.reserve(count);
  for (int i = 0; i < count; ++i)
    colors.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
  return colors;
}

// A file without any colour table still has to show something; a grey ramp keeps
// the indices distinguishable.
QList<QRgb> greyRamp() {
  QList<QRgb> colors(256);
  for (int i = 0; i < 256; ++i) colors[i] = qRgb(i, i, i);
  return colors;
}

// Reads past a frame's compressed data without decoding it. giflib reports the end of the
// sub-blocks as a null block, and the stream then stands at the next record.
void skipImageData(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) fail(gifError(gif->Error));
  while (block) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) fail(gifError(gif->Error));
  }
}

// Reads one extension with all its sub-blocks. A graphics control applies to the image that
// follows, so it is only stored here; decodeGif uses it and clears hasControl. Other extensions
// are read through and ignored, which keeps the stream in step.
void readExtension(GifFileType* gif, GraphicsControlBlock& pendingControl, bool& hasControl,
                   int& loopCount) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) fail(gifError(gif->Error));
  bool loopApplication = false;
  bool first = true;
  while (block) {
    // giflib blocks start with their length byte, so the data begins at block + 1.
    const int length = block[0];
    if (code == GRAPHICS_EXT_FUNC_CODE && first) {
      if (length >= 4 && DGifExtensionToGCB(size_t(length), block + 1, &pendingControl) == GIF_OK)
        hasControl = true;
    } else if (code == APPLICATION_EXT_FUNC_CODE) {
      if (first) {
        // Only the first sub-block names the application; the loop count comes in a later one, so
        // the match is remembered across iterations.
        loopApplication = length == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                                           std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
      } else if (loopApplication && length >= 3 && block[1] == 1) {
        // The count is little-endian: bytes 5 and 1 give 5 + 256 = 261. Clearing the flag
        // afterwards makes later sub-blocks of this extension leave the count alone.
        loopCount = block[2] | (block[3] << 8);
        loopApplication = false;
      }
    }
    first = false;
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) fail(gifError(gif->Error));
  }
}

// Decodes the whole file or throws; the caller never gets a half-filled result. The limits are
// tested on headers, before the pixel memory they would need is allocated.
std::shared_ptr<GifData> decodeGif(const QByteArray& bytes) {
  if (bytes.isEmpty()) fail("no data");
  // Declared before the decoder so that it is destroyed after it.
  MemoryReader reader{bytes.constData(), bytes.size()};
  int error = 0;
  DecoderPtr gif(DGifOpen(&reader, readFromMemory, &error));
  if (!gif) fail(gifError(error));

  auto data = std::make_shared<GifData>();
  data->fileBytes = bytes;
  data->globalPalette = paletteOf(gif->SColorMap);
  // An index outside the table is dropped and stays -1. backgroundColor relies on this, as it
  // indexes the palette after testing only for a negative value.
  if (gif->SColorMap && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < data->globalPalette.size())
    data->backgroundIndex = gif->SBackGroundColor;
  QSize screen(gif->SWidth, gif->SHeight);
  // Multiplied in 64 bits: 65535 x 65535 is 4,294,836,225, which does not fit a 32-bit int.
  if (qint64(screen.width()) * screen.height() > GifImage::kMaxScreenPixels)
    fail("the logical screen of " + std::to_string(screen.width()) + " x " +
         std::to_string(screen.height()) + " pixels is too large");

  GraphicsControlBlock control{};
  bool hasControl = false;
  qint64 totalPixels = 0;
  // Each turn handles one record. Extensions update the pending control or the loop count, an
  // image descriptor adds a frame, and the terminator ends the loop.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
      // A file cut right after its last complete frame is still a usable picture.
      if (gif->Error == D_GIF_ERR_READ_FAILED && !data->frames.empty()) break;
      fail(gifError(gif->Error));
    }
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      readExtension(gif.get(), control, hasControl, data->loopCount);
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) fail("unknown block");

    // Reads just the descriptor and the local colour table, so the frame can be refused before its
    // pixels are decoded.
    if (DGifGetImageHeader(gif.get()) == GIF_ERROR) fail(gifError(gif->Error));
    const GifImageDesc& desc = gif->Image;
    if (int(data->frames.size()) >= GifImage::kMaxFrames)
      fail("more than " + std::to_string(GifImage::kMaxFrames) + " frames");
    if (desc.Left < 0 || desc.Top < 0 || desc.Width < 0 || desc.Height < 0 ||
        desc.Left + desc.Width > kMaxCoordinate || desc.Top + desc.Height > kMaxCoordinate)
      fail("a frame lies outside the largest possible screen");
    const qint64 area = qint64(desc.Width) * desc.Height;
    // A running sum over the frames, so many moderate frames are limited just as one huge frame
    // is.
    totalPixels += area;
    if (totalPixels > GifImage::kMaxTotalFramePixels) fail("the frames hold too many pixels");

    GifFrame frame;
    frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
    frame.interlaced = desc.Interlace;
    frame.localPalette = desc.ColorMap != nullptr;
    frame.palette = frame.localPalette ? paletteOf(desc.ColorMap)
                    : !data->globalPalette.isEmpty() ? data->globalPalette
                                                     : greyRamp();
    // Without a control block the frame keeps its defaults: no transparency, disposal 0 and no
    // delay.
    if (hasControl) {
      // Modes above 3 are treated as 3, so the composer only ever meets 0 to 3.
      frame.disposal = std::clamp(control.DisposalMode, 0, 3);
      // A stored delay of 7 hundredths becomes 70 ms.
      frame.delayMs = std::max(control.DelayTime, 0) * 10;
      // The index must lie in the frame's own palette: with 4 colours, 3 is accepted and 4 leaves
      // the frame opaque. This also keeps it below 256, the size of the lookup tables it is used
      // with.
      if (control.TransparentColor >= 0 && control.TransparentColor < frame.palette.size())
        frame.transparentIndex = control.TransparentColor;
    }
    // A control block serves one image; without this the next frame would inherit its delay,
    // disposal and transparency.
    hasControl = false;

    // No row is read for an empty frame, so its data has to be skipped by hand before the next
    // record can be read. The frame still counts and keeps its place in the numbering.
    if (area == 0) {
      skipImageData(gif.get());
    } else {
      frame.indices = QByteArray(qsizetype(area), Qt::Uninitialized);
      const int w = desc.Width;
      auto row = [&](int y) { return reinterpret_cast<GifPixelType*>(frame.indices.data()) + qsizetype(y) * w; };
      // Interlaced rows arrive in four passes and are written straight to their final place. For a
      // height of 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      if (desc.Interlace) {
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
          for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
            if (DGifGetLine(gif.get(), row(y), w) == GIF_ERROR) fail(gifError(gif->Error));
      } else {
        for (int y = 0; y < desc.Height; ++y)
          if (DGifGetLine(gif.get(), row(y), w) == GIF_ERROR) fail(gifError(gif->Error));
      }
    }
    data->anyTransparent = data->anyTransparent || frame.hasTransparency();
    data->frames.push_back(std::move(frame));
  }
  if (data->frames.empty()) fail("the file holds no image");

  // Some writers leave the screen size 0 and rely on the frames to give it.
  if (screen.width() <= 0 || screen.height() <= 0) {
    // If either side is missing, both are taken from the union of the frames. QRect's right() is
    // the last column inside, hence the + 1: a frame at 10 with width 20 ends at 29 and needs a
    // screen 30 wide.
    QRect all;
    for (const GifFrame& f : data->frames) all |= f.rect;
    screen = QSize(all.right() + 1, all.bottom() + 1);
    if (qint64(screen.width()) * screen.height() > GifImage::kMaxScreenPixels)
      fail("the frames span too large a screen");
  }
  data->screen = screen;
  return data;
}

// --- Encoding ------------------------------------------------------------------

QByteArray encodeSingleFrame(int width, int height, const GifQuantized& q) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToArray, &error);
  if (!gif) throw EGraphicError("Cannot write GIF image: " + gifError(error));
  // Takes the error code by value, because closing frees the handle the code is read from.
  auto failWith = [&](int code) {
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
    throw EGraphicError("Cannot write GIF image: " + gifError(code));
  };
  // A GIF table holds a power of two colours: 5 colours need 3 bits and get 8 entries, the last 3
  // padded with black. giflib refuses to make a map of another size.
  const int bits = std::max(1, GifBitSize(int(q.palette.size())));
  std::vector<GifColorType> colors(size_t(1) << bits, GifColorType{0, 0, 0});
  for (qsizetype i = 0; i < q.palette.size(); ++i)
    colors[size_t(i)] = GifColorType{GifByteType(qRed(q.palette[i])), GifByteType(qGreen(q.palette[i])),
                                     GifByteType(qBlue(q.palette[i]))};
  ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
  if (!map) failWith(E_GIF_ERR_NOT_ENOUGH_MEM);
  // Transparency needs the graphics control extension, which belongs to the 89a version, so the
  // version is chosen before the header is written.
  EGifSetGifVersion(gif, q.transparentIndex >= 0);
  // A transparent GIF's background is its transparent colour (white when drawn opaquely).
  const int background = std::max(q.transparentIndex, 0);
  const int putScreen = EGifPutScreenDesc(gif, width, height, bits, background, map);
  // giflib made its own copy for the header, so this one can go before the result is checked, and
  // no error path has to free it.
  GifFreeMapObject(map);
  if (putScreen == GIF_ERROR) failWith(gif->Error);
  // The control extension must come before the image descriptor it applies to.
  if (q.transparentIndex >= 0) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = q.transparentIndex;
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_ERROR) failWith(gif->Error);
  }
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR) failWith(gif->Error);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<GifPixelType*>(const_cast<char*>(q.indices.constData())) + qsizetype(y) * width;
    if (EGifPutLine(gif, line, width) == GIF_ERROR) failWith(gif->Error);
  }
  // The close writes the trailer, so the array is complete only after it succeeds. The handle is
  // gone by then, and the error comes back through the separate variable.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) throw EGraphicError("Cannot write GIF image: " + gifError(error));
  return out;
}

const GifFrame& emptyFrame() {
  static const GifFrame frame;
  return frame;
}

}  // namespace

// --- GifFrame ----------------------------------------------------------------------

QColor GifFrame::transparentColor() const {
  if (transparentIndex < 0 || transparentIndex >= palette.size()) return {};
  return QColor::fromRgb(palette[transparentIndex]);
}

// Expects indices to hold one byte for each pixel of rect. An empty rect gives a null image.
QImage GifFrame::toImage() const {
  QImage image(rect.size(), QImage::Format_ARGB32);
  if (image.isNull()) return image;
  QRgb lut[256];
  // Filled to 256 entries so that any index byte can be looked up; those past the palette show as
  // opaque black.
  for (int i = 0; i < 256; ++i) lut[i] = i < palette.size() ? (palette[i] | 0xFF000000u) : qRgb(0, 0, 0);
  if (transparentIndex >= 0) lut[transparentIndex] = 0;
  const auto* src = reinterpret_cast<const uchar*>(indices.constData());
  for (int y = 0; y < rect.height(); ++y) {
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < rect.width(); ++x) dst[x] = lut[*src++];
  }
  return image;
}

// --- GifComposer ---------------------------------------------------------------------

GifComposer::GifComposer(std::shared_ptr<const GifData> data) : data_(std::move(data)) {}

namespace {

// Also true for a frame larger than the screen, since only the visible part matters.
bool coversScreen(const GifFrame& frame, const QSize& screen) {
  return frame.rect.contains(QRect(QPoint(0, 0), screen));
}

// The first frame from which composing `index` gives the same screen as composing
// from frame 0: one that hides everything before it, or one after a full erase.
// A restore-previous frame never qualifies, not even the wanted one: the screen under
// it is kept for the frames after it, which the composer goes on to draw.
int independentStart(const GifData& data, int index) {
  // Walks back from the wanted frame. If frame 3 of 0 to 5 is opaque, covers the screen and has
  // disposal 1, asking for 5 starts at 3 and draws three frames instead of six, unless 4 or 5
  // qualifies first.
  for (int s = index; s > 0; --s) {
    const GifFrame& f = data.frames[size_t(s)];
    if (coversScreen(f, data.screen) && !f.hasTransparency() && f.disposal != 3) return s;
    const GifFrame& before = data.frames[size_t(s - 1)];
    if (coversScreen(before, data.screen) && before.disposal == 2) return s;
  }
  return 0;
}

}  // namespace

// Moves the canvas forward to the wanted frame, clamping index to the list. Without frames it
// returns a null image.
const QImage& GifComposer::compose(int index) {
  const int count = data_ ? int(data_->frames.size()) : 0;
  if (count == 0) {
    canvas_ = QImage();
    return canvas_;
  }
  index = std::clamp(index, 0, count - 1);
  if (index == composed_ && !canvas_.isNull()) return canvas_;
  const int start = independentStart(*data_, index);
  // Going backwards needs a restart, as the canvas cannot be undone. Going forwards restarts only
  // when an independent frame lies beyond the one shown: at frame 2 with a start of 7, frames 3 to
  // 6 are skipped.
  if (composed_ < 0 || index < composed_ || start > composed_ || canvas_.isNull()) restart(start);
  while (composed_ < index) {
    // Disposal waits until the next frame is due, because the caller has to see the frame before
    // it is removed. It must run before composed_ advances, as it looks up the frame by that
    // number.
    disposeComposed();
    drawFrame(composed_ + 1);
    ++composed_;
  }
  return canvas_;
}

void GifComposer::restart(int from) {
  if (canvas_.size() != data_->screen || canvas_.format() != QImage::Format_ARGB32_Premultiplied)
    canvas_ = QImage(data_->screen, QImage::Format_ARGB32_Premultiplied);
  // Clearing to alpha 0 leaves uncovered pixels transparent; the background colour is added only
  // when the picture is drawn opaquely.
  canvas_.fill(Qt::transparent);
  saved_ = QImage();
  composed_ = from - 1;  // frame `from - 1` was never drawn, so nothing is to be disposed
  pendingDisposal_ = false;
}

// Removes the shown frame as its disposal mode asks; modes 0 and 1 leave its pixels in place. The
// flag makes this happen at most once per drawn frame.
void GifComposer::disposeComposed() {
  if (!pendingDisposal_ || canvas_.isNull()) return;
  pendingDisposal_ = false;
  const GifFrame& f = data_->frames[size_t(composed_)];
  const QRect area = f.rect & canvas_.rect();
  if (area.isEmpty()) return;
  if (f.disposal == 2) {
    // Erases to transparent rather than to the file's background colour, just as a fresh canvas
    // starts.
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + area.left(), area.width(), QRgb(0));
  } else if (f.disposal == 3 && saved_.size() == area.size()) {
    for (int y = 0; y < area.height(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(canvas_.scanLine(area.top() + y)) + area.left(),
                  saved_.constScanLine(y), size_t(area.width()) * sizeof(QRgb));
  }
}

// Draws one frame over the canvas. The caller must have disposed of the previous frame and must
// advance composed_ afterwards.
void GifComposer::drawFrame(int index) {
  pendingDisposal_ = true;
  if (canvas_.isNull()) return;
  const GifFrame& f = data_->frames[size_t(index)];
  const QRect area = f.rect & canvas_.rect();
  if (area.isEmpty()) return;
  // Saved before any pixel changes and cut to the visible area, the same area disposeComposed
  // works out when it copies the pixels back.
  if (f.disposal == 3) saved_ = canvas_.copy(area);
  QRgb lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = i < f.palette.size() ? (f.palette[i] | 0xFF000000u) : qRgb(0, 0, 0);
  const int transparent = f.transparentIndex;
  const int stride = f.rect.width();
  const auto* base = reinterpret_cast<const uchar*>(f.indices.constData());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Steps by the frame's full width, not the visible one: a frame 20 wide at x = 10 on a screen
    // 25 wide shows 15 pixels a row, yet its rows lie 20 bytes apart.
    const uchar* src = base + qsizetype(y - f.rect.top()) * stride + (area.left() - f.rect.left());
    QRgb* dst = reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + area.left();
    if (transparent < 0) {
      for (int x = 0; x < area.width(); ++x) dst[x] = lut[src[x]];
    } else {
      // Transparent pixels are skipped, not written, so what earlier frames left there stays
      // visible.
      for (int x = 0; x < area.width(); ++x)
        if (src[x] != transparent) dst[x] = lut[src[x]];
    }
  }
}

// --- GifImage ------------------------------------------------------------------------

GifImage::GifImage() = default;
GifImage::~GifImage() = default;
GifImage::GifImage(GifImage&&) noexcept = default;
GifImage& GifImage::operator=(GifImage&&) noexcept = default;

// Shares the decoded data but not the composer: each copy has its own playing position and builds
// its own canvas when first drawn.
GifImage::GifImage(const GifImage& other) : Graphic(other), data_(other.data_), current_(other.current_) {}

GifImage& GifImage::operator=(const GifImage& other) {
  if (this != &other) {
    Graphic::operator=(other);
    data_ = other.data_;
    current_ = other.current_;
    // The old composer still holds the previous data and would go on showing it.
    composer_.reset();
  }
  return *this;
}

QByteArray GifImage::encodeImage(const QImage& source) {
  if (source.isNull() || source.width() <= 0 || source.height() <= 0)
    throw EGraphicError("Cannot write GIF image: the picture is empty");
  if (source.width() > kMaxCoordinate || source.height() > kMaxCoordinate)
    throw EGraphicError("Cannot write GIF image: the picture is too large (at most " +
                        std::to_string(kMaxCoordinate) + " pixels a side)");
  return encodeSingleFrame(source.width(), source.height(), QuantizeForGif(source));
}

// Encodes and then decodes again, so the result holds both file bytes and frames like any loaded
// GIF. The size is tested first because decoding would refuse it: 5000 x 4000 is 20,000,000
// pixels, above the limit of 16,777,216, while encodeImage accepts it.
GifImage GifImage::fromImage(const QImage& source) {
  if (!source.isNull() && qint64(source.width()) * source.height() > kMaxScreenPixels)
    throw EGraphicError("Cannot write GIF image: the picture is too large");
  GifImage gif;
  gif.loadFromBytes(encodeImage(source));
  return gif;
}

std::unique_ptr<Graphic> GifImage::clone() const { return std::make_unique<GifImage>(*this); }

void GifImage::loadFromBytes(const QByteArray& bytes) {
  // Decoding comes before any member changes, so if it throws, the picture keeps its old content.
  std::shared_ptr<const GifData> data = decodeGif(bytes);
  data_ = std::move(data);
  current_ = 0;
  transparent_ = data_->anyTransparent;
  composer_.reset();
}

QByteArray GifImage::saveToBytes() const { return data_ ? data_->fileBytes : QByteArray(); }

bool GifImage::isEmpty() const { return !data_ || data_->frames.empty(); }

QSize GifImage::size() const { return data_ ? data_->screen : QSize(0, 0); }

int GifImage::frameCount() const { return data_ ? int(data_->frames.size()) : 0; }

// An index out of range gives a shared empty frame, so the returned reference is valid either way.
const GifFrame& GifImage::frame(int index) const {
  if (index < 0 || index >= frameCount()) return emptyFrame();
  return data_->frames[size_t(index)];
}

void GifImage::setCurrentFrame(int index) {
  if (index >= 0 && index < frameCount()) current_ = index;
}

const QList<QRgb>& GifImage::globalPalette() const {
  static const QList<QRgb> none;
  return data_ ? data_->globalPalette : none;
}

int GifImage::backgroundIndex() const { return data_ ? data_->backgroundIndex : -1; }

QColor GifImage::backgroundColor() const {
  const int i = backgroundIndex();
  return i >= 0 ? QColor::fromRgb(data_->globalPalette[i]) : QColor();
}

int GifImage::loopCount() const { return data_ ? data_->loopCount : -1; }

bool GifImage::hasTransparentFrame() const { return data_ && data_->anyTransparent; }

// Copies share their frames, and each counts them in full, so adding up the results of several
// copies overstates the memory in use.
qint64 GifImage::pixelBytes() const {
  if (!data_) return 0;
  qint64 total = 0;
  for (const GifFrame& f : data_->frames) total += f.indices.size();
  if (composer_) total += composer_->cacheBytes();
  return total;
}

// Creates the composer on first use, even from const methods. The reference points at its canvas,
// so the next composed call, a load or an assignment can change or end it. Callers must have ruled
// out an empty picture.
const QImage& GifImage::composed(int index) const {
  if (!composer_) composer_ = std::make_unique<GifComposer>(data_);
  return composer_->compose(index);
}

// The returned image shares the canvas pixels until the composer writes again; Qt then detaches
// the canvas, so the caller's image does not change.
QImage GifImage::composeFrame(int index) const {
  if (isEmpty()) return QImage();
  return composed(index);
}

// For a transparent GIF made by encodeImage the background is the transparent entry, which is
// white, so both branches give white there.
QColor GifImage::opaqueBackground() const {
  const QColor background = backgroundColor();
  return transparent_ && background.isValid() ? background : QColor(Qt::white);
}

// Clamps index as the composer does, so the answer is about the frame that really gets drawn.
bool GifImage::drawsTransparent(int index, bool useTransparency) const {
  if (!useTransparency || !transparent_ || isEmpty()) return false;
  return frame(std::clamp(index, 0, frameCount() - 1)).hasTransparency();
}

void GifImage::drawFrame(QPainter& painter, const QRect& target, int index, bool useTransparency) const {
  if (isEmpty() || target.isEmpty()) return;
  const QImage& image = composed(index);
  if (image.isNull()) return;
  // The fill comes first and shows through wherever the composed screen is transparent.
  if (!drawsTransparent(index, useTransparency)) painter.fillRect(target, opaqueBackground());
  painter.drawImage(target, image);
}

void GifImage::draw(QPainter& painter, const QRect& target, bool useTransparency) const {
  drawFrame(painter, target, current_, useTransparency);
}

QImage GifImage::toImage() const {
  if (isEmpty()) return QImage();
  const QImage& image = composed(current_);
  // The canvas is premultiplied, so the transparent result is converted to plain ARGB32, the
  // format the opaque branch also returns.
  if (drawsTransparent(current_, true)) return image.convertToFormat(QImage::Format_ARGB32);
  QImage result(image.size(), QImage::Format_ARGB32);
  if (result.isNull()) return result;
  result.fill(opaqueBackground());
  QPainter painter(&result);
  painter.drawImage(0, 0, image);
  return result;
}

}  // namespace molvex
