/*
 * Turns JPEG bytes into pixels and pictures into JPEG bytes through libjpeg, whose C callbacks
 * leave a failed call by longjmp. loadFromBytes and image() go through decodeJpeg, fromImage
 * through encodeJpeg; both helpers return an error text that is empty on success. Loading and
 * encoding turn a non-empty text into EGraphicError, while image() swallows it and returns a null
 * image. The callbacks find their own state by casting the library's struct pointers back to the
 * larger structs here.
 */
#include "platform/raster/JpegImage.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

namespace molvex {

namespace {

// libjpeg reports errors through a callback that must not return; it jumps back to
// the decode or encode function, which then frees everything libjpeg holds. No
// object with a destructor is created between setjmp and the last libjpeg call.
struct ErrorManager {
  // Must stay the first member: libjpeg knows only this part, and the callbacks cast its address
  // back to ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // Empty until a callback fills it; the setjmp branches then use a fixed text instead.
  char message[JMSG_LENGTH_MAX];
};

// Resumes in the setjmp branch of the running decode or encode. The message has to be in place by
// then, since that branch reads it.
[[noreturn]] void jumpWith(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  jumpWith(cinfo);
}

// Warnings (level -1) mean corrupt data, a cut file among them: refused like errors,
// so a damaged picture is reported rather than shown half grey.
void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) onError(cinfo);
}

void setMessage(j_common_ptr cinfo, const char* text) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "%s", text);
}

// Called by libjpeg while it works through the file. The cast to a decompressor is valid only
// after the is_decompressor test. Scan 1000 is still accepted, scan 1001 ends the decode.
void onProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegImage::kMaxScans) {
    setMessage(cinfo, "too many scans");
    jumpWith(cinfo);
  }
}

// libjpeg skips a comment whose length field is below its own two bytes as if it
// were empty; such a file is damaged, and is refused like other corrupt data.
boolean readComment(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  int length = 0;
  for (int i = 0; i < 2; ++i) {
    // FALSE tells libjpeg to wait for more input. The memory source instead warns at the end of
    // the data, and onMessage turns that warning into a jump.
    if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo)) return FALSE;
    length = (length << 8) | *src->next_input_byte++;
    --src->bytes_in_buffer;
  }
  if (length < 2) {
    setMessage(reinterpret_cast<j_common_ptr>(cinfo), "bad comment length");
    jumpWith(reinterpret_cast<j_common_ptr>(cinfo));
  }
  // The length counts its own two bytes: 0x00 0x05 gives 5, so 3 bytes of text remain to be
  // skipped.
  if (length > 2) (*src->skip_input_data)(cinfo, length - 2);
  return TRUE;
}

// QRgb is a native 32-bit 0xAARRGGBB, so blue comes first in memory on little-endian machines.
// Matching that order lets libjpeg read and write QImage rows directly.
constexpr J_COLOR_SPACE kRgb32Space =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Owned by the caller of decodeJpeg, so the image and the row buffer are still destroyed normally
// after a longjmp.
struct DecodeResult {
  QImage image;
  QByteArray cmykRow;
  bool grayscale = false;
  bool progressive = false;
};

// Returns an empty text on success, else libjpeg's message.
std::string decodeJpeg(const QByteArray& bytes, DecodeResult& result) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return err.message[0] ? std::string(err.message) : std::string("unreadable data");
  }
  jpeg_create_decompress(&cinfo);
  // Creation clears the struct except for err and client_data, so the limit, monitor, source and
  // marker processor can only be set after it.
  cinfo.mem->max_memory_to_use = JpegImage::kMaxDecoderMemory;
  progress.progress_monitor = onProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_set_marker_processor(&cinfo, JPEG_COM, readComment);
  jpeg_read_header(&cinfo, TRUE);

  // Checked between header and decompression, before the image is allocated. The product is taken
  // in 64 bits because 65500 x 65500 exceeds an int; 10000 x 5000 just passes.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > JpegImage::kMaxDimension ||
      cinfo.image_height > JpegImage::kMaxDimension ||
      qint64(cinfo.image_width) * cinfo.image_height > JpegImage::kMaxPixels) {
    char text[96];
    std::snprintf(text, sizeof text, "%u x %u pixels is too large", cinfo.image_width, cinfo.image_height);
    setMessage(reinterpret_cast<j_common_ptr>(&cinfo), text);
    jumpWith(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  result.progressive = cinfo.progressive_mode;
  bool cmyk = false;
  // The output space must be chosen before jpeg_start_decompress. libjpeg turns YCCK into CMYK but
  // not CMYK into RGB, so both are converted row by row below.
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      result.grayscale = true;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      cinfo.out_color_space = kRgb32Space;
      break;
  }
  jpeg_start_decompress(&cinfo);

  const int width = int(cinfo.output_width);
  const int height = int(cinfo.output_height);
  result.image = QImage(width, height, result.grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (cmyk) result.cmykRow.resize(qsizetype(width) * 4);
  if (result.image.isNull() || (cmyk && result.cmykRow.size() != qsizetype(width) * 4)) {
    setMessage(reinterpret_cast<j_common_ptr>(&cinfo), "not enough memory");
    jumpWith(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  // Photoshop writes Adobe CMYK with every sample inverted.
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    // Read before the call, because jpeg_read_scanlines advances output_scanline.
    const int y = int(cinfo.output_scanline);
    if (!cmyk) {
      JSAMPROW row = result.image.scanLine(y);
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    JSAMPROW row = reinterpret_cast<JSAMPROW>(result.cmykRow.data());
    jpeg_read_scanlines(&cinfo, &row, 1);
    QRgb* dst = reinterpret_cast<QRgb*>(result.image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      int c = row[4 * x], m = row[4 * x + 1], yel = row[4 * x + 2], k = row[4 * x + 3];
      // Without the Adobe marker, c = 55 and k = 127 become 200 and 128, and red is (200 * 128 +
      // 127) / 255 = 100. Adding 127 rounds to the nearest.
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yel = 255 - yel;
        k = 255 - k;
      }
      // Now each value is the ink's absence; white paper times what the inks let through.
      dst[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (yel * k + 127) / 255);
    }
  }
  // Reads on to the end marker, so a warning here can still refuse the file.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return std::string();
}

constexpr size_t kOutputChunk = 64 * 1024;

// As with ErrorManager, pub comes first for the casts. The array behind out belongs to the caller.
struct ArrayDestination {
  jpeg_destination_mgr pub;
  QByteArray* out;
  JOCTET buffer[kOutputChunk];
};

void initDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<ArrayDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kOutputChunk;
}

// libjpeg calls this when the buffer is full, and free_in_buffer may be out of date then, so the
// whole chunk is appended.
boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<ArrayDestination*>(cinfo->dest);
  dest->out->append(reinterpret_cast<const char*>(dest->buffer), qsizetype(kOutputChunk));
  initDestination(cinfo);
  return TRUE;
}

// Run by jpeg_finish_compress for the last, partly filled chunk: with 65000 bytes free, 536 are
// appended.
void termDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<ArrayDestination*>(cinfo->dest);
  dest->out->append(reinterpret_cast<const char*>(dest->buffer),
                    qsizetype(kOutputChunk - dest->pub.free_in_buffer));
}

// Expects a non-empty Format_RGB32 image. After an error, out may hold part of a file, which
// fromImage discards by throwing.
std::string encodeJpeg(const QImage& rgb32, int quality, QByteArray& out) {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  auto dest = std::make_unique<ArrayDestination>();  // made before setjmp: freed on every path
  dest->out = &out;
  dest->pub.init_destination = initDestination;
  dest->pub.empty_output_buffer = emptyOutputBuffer;
  dest->pub.term_destination = termDestination;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return err.message[0] ? std::string(err.message) : std::string("cannot encode");
  }
  jpeg_create_compress(&cinfo);
  cinfo.dest = &dest->pub;
  cinfo.image_width = JDIMENSION(rgb32.width());
  cinfo.image_height = JDIMENSION(rgb32.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = kRgb32Space;
  jpeg_set_defaults(&cinfo);  // YCbCr 4:2:0, Huffman, sequential: a baseline file
  // Scales the tables made by jpeg_set_defaults, so it must follow it; TRUE keeps their entries
  // within the 8 bits baseline allows.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb32.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::string();
}

}  // namespace

JpegImage JpegImage::fromImage(const QImage& source, int quality) {
  if (source.isNull() || source.width() <= 0 || source.height() <= 0)
    throw EGraphicError("Cannot write JPEG image: the picture is empty");
  if (source.width() > kMaxDimension || source.height() > kMaxDimension)
    throw EGraphicError("Cannot write JPEG image: the picture is too large");
  QImage rgb32;
  if (source.hasAlphaChannel()) {
    rgb32 = QImage(source.size(), QImage::Format_RGB32);
    rgb32.fill(Qt::white);
    QPainter painter(&rgb32);
    painter.drawImage(0, 0, source);
  } else {
    rgb32 = source.convertToFormat(QImage::Format_RGB32);
  }
  // Covers a failed allocation in either branch above.
  if (rgb32.isNull()) throw EGraphicError("Cannot write JPEG image: not enough memory");
  QByteArray bytes;
  // Out-of-range qualities are clamped, not refused: 0 encodes as 1, and 150 as 100.
  const std::string error = encodeJpeg(rgb32, std::clamp(quality, 1, 100), bytes);
  if (!error.empty()) throw EGraphicError("Cannot write JPEG image: " + error);
  JpegImage jpeg;
  jpeg.bytes_ = bytes;
  jpeg.size_ = rgb32.size();
  return jpeg;
}

std::unique_ptr<Graphic> JpegImage::clone() const { return std::make_unique<JpegImage>(*this); }

void JpegImage::loadFromBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) throw EGraphicError("Invalid JPEG image: no data");
  DecodeResult result;
  const std::string error = decodeJpeg(bytes, result);
  if (!error.empty()) throw EGraphicError("Invalid JPEG image: " + error);
  // Members change only after a successful decode, so a throw leaves the previous picture intact.
  bytes_ = bytes;
  size_ = result.image.size();
  grayscale_ = result.grayscale;
  progressive_ = result.progressive;
  image_ = std::move(result.image);
}

// Writes image_ although const. A failed decode is not remembered, so the next call tries again.
const QImage& JpegImage::image() const {
  if (image_.isNull() && !bytes_.isEmpty()) {
    DecodeResult result;
    if (decodeJpeg(bytes_, result).empty()) image_ = std::move(result.image);
  }
  return image_;
}

void JpegImage::draw(QPainter& painter, const QRect& target, bool) const {
  const QImage& pixels = image();
  if (!pixels.isNull() && !target.isEmpty()) painter.drawImage(target, pixels);
}

QImage JpegImage::toImage() const { return image().convertToFormat(QImage::Format_ARGB32); }

}  // namespace molvex
