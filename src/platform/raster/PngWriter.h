#pragma once
// PNG files of opaque images, compressed on several threads.
//
// The rows are split into parts, each deflated on a thread of its own and ended on a
// byte boundary, so the parts joined are one zlib stream; their checksums combine. Rows
// are stored unfiltered: plans are flat colours, which deflate finds as repeats, and on
// them that gives smaller files than adaptive filtering, in a third of the time.

#include <QByteArray>
#include <QImage>

namespace molvex {

// How many parts an image of this size is compressed in: one a core, or one where
// threads would cost more than they save.
int PngPartCount(const QImage& image);

// The image as an 8-bit RGB PNG file, alpha ignored, compressed in `parts` parts
// (1 .. the height) on as many threads; the pixels are the same whatever the count.
// Empty on an empty image or lack of memory.
QByteArray EncodeOpaquePng(const QImage& image, int parts);

}  // namespace molvex
