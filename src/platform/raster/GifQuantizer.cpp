// GIF colour reduction: an exact table for flat drawings, median cut for the rest.

#include "platform/raster/GifQuantizer.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/images/Graphic.h"

namespace molvex {

namespace {

// Flat drawings (the usual export) rarely have more than 256 colours: keep them exact.
bool quantizeExact(const QImage& image, bool hasTransparent, GifQuantized& out) {
  // One index is reserved for transparency when needed, so the total stays within 256.
  const int limit = hasTransparent ? 255 : 256;
  QHash<QRgb, uchar> index;
  const int w = image.width();
  out.indices = QByteArray(qsizetype(w) * image.height(), Qt::Uninitialized);
  QRgb lastColor = 0;
  int lastIndex = -1;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* dst = reinterpret_cast<uchar*>(out.indices.data()) + qsizetype(y) * w;
    for (int x = 0; x < w; ++x) {
      // The final transparent index is unknown until all colours are counted, so 255 stands in for
      // it. Opaque colours stop at 254 here and cannot collide with it.
      if (qAlpha(line[x]) < 128) {
        dst[x] = uchar(limit);  // the transparent index is the last one
        continue;
      }
      // Alpha is forced to full so that one colour at alpha 200 and at 255 takes a single entry.
      const QRgb c = line[x] | 0xFF000000u;
      // Runs of one colour skip the hash lookup. The test on lastIndex covers the first pixel,
      // when no colour has been seen yet.
      if (c == lastColor && lastIndex >= 0) {
        dst[x] = uchar(lastIndex);
        continue;
      }
      auto it = index.constFind(c);
      if (it == index.constEnd()) {
        // Gives up at the first colour that does not fit, leaving the output partly filled; the
        // caller starts again from an empty one.
        if (index.size() >= limit) return false;
        it = index.insert(c, uchar(index.size()));
        out.palette.append(c);
      }
      lastColor = c;
      lastIndex = *it;
      dst[x] = *it;
    }
  }
  if (hasTransparent) {
    out.transparentIndex = int(out.palette.size());
    // Remap the placeholder to the index right after the colours in use.
    if (out.transparentIndex != limit) {
      // With 3 opaque colours the transparent index is 3, so each 255 becomes 3 and the palette
      // ends up with 4 entries, which keeps the colour table small.
      for (char& c : out.indices)
        if (uchar(c) == uchar(limit)) c = char(out.transparentIndex);
    }
    out.palette.append(qRgb(255, 255, 255));
  }
  return true;
}

// Median cut (giflib's, on 5 bits a channel) gives the first palette; two rounds of
// moving every entry to the mean of the colours nearest to it then cut the error.
void quantizeMedianCut(const QImage& image, bool hasTransparent, GifQuantized& out) {
  const qsizetype n = qsizetype(image.width()) * image.height();
  std::vector<GifByteType> red(static_cast<size_t>(n)), green(static_cast<size_t>(n)), blue(static_cast<size_t>(n));
  constexpr int kBuckets = 1 << 15;
  struct Bucket {
    // Holds channel sums as well as the count, so a bucket stands for the mean of its real
    // colours, not for its centre.
    qint64 r = 0, g = 0, b = 0, count = 0;
  };
  std::vector<Bucket> buckets(kBuckets);
  // Drops the low 3 bits of each channel: (200, 100, 50) becomes 25, 12, 6 and lands in bucket 25
  // x 1024 + 12 x 32 + 6 = 25990.
  auto bucketOf = [](QRgb c) { return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3); };
  for (int y = 0, i = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, ++i) {
      red[size_t(i)] = GifByteType(qRed(line[x]));
      green[size_t(i)] = GifByteType(qGreen(line[x]));
      blue[size_t(i)] = GifByteType(qBlue(line[x]));
      // Transparent pixels stay out of the buckets, so they have no pull on the refinement rounds.
      if (qAlpha(line[x]) < 128) continue;
      Bucket& bucket = buckets[size_t(bucketOf(line[x]))];
      bucket.r += qRed(line[x]);
      bucket.g += qGreen(line[x]);
      bucket.b += qBlue(line[x]);
      ++bucket.count;
    }
  }
  int colors = hasTransparent ? 255 : 256;
  GifColorType map[256] = {};
  std::vector<GifByteType> initial(static_cast<size_t>(n));
  if (GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &colors, red.data(), green.data(),
                        blue.data(), initial.data(), map) == GIF_ERROR)
    throw EGraphicError("Cannot reduce the picture to 256 colours");
  // giflib may return fewer colours than asked for. The upper bound keeps an index free for
  // transparency.
  colors = std::clamp(colors, 1, hasTransparent ? 255 : 256);
  std::vector<int> pr(static_cast<size_t>(colors)), pg(static_cast<size_t>(colors)), pb(static_cast<size_t>(colors));
  for (int i = 0; i < colors; ++i) {
    pr[size_t(i)] = map[i].Red;
    pg[size_t(i)] = map[i].Green;
    pb[size_t(i)] = map[i].Blue;
  }
  std::vector<uchar> nearest(kBuckets, 0);
  // Finds the nearest palette entry for each used bucket by squared RGB distance; on a tie the
  // lower index wins. Working on buckets bounds the cost at 32768 x 256 comparisons however large
  // the picture is.
  auto assign = [&] {
    for (int k = 0; k < kBuckets; ++k) {
      const Bucket& bucket = buckets[size_t(k)];
      if (!bucket.count) continue;
      const int r = int(bucket.r / bucket.count), g = int(bucket.g / bucket.count), b = int(bucket.b / bucket.count);
      int best = 0, bestDistance = INT_MAX;
      for (int i = 0; i < colors; ++i) {
        const int dr = r - pr[size_t(i)], dg = g - pg[size_t(i)], db = b - pb[size_t(i)];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      nearest[size_t(k)] = uchar(best);
    }
  };
  for (int round = 0; round < 2; ++round) {
    assign();
    std::vector<Bucket> sums(static_cast<size_t>(colors));
    for (int k = 0; k < kBuckets; ++k) {
      const Bucket& bucket = buckets[size_t(k)];
      if (!bucket.count) continue;
      Bucket& sum = sums[nearest[size_t(k)]];
      sum.r += bucket.r;
      sum.g += bucket.g;
      sum.b += bucket.b;
      sum.count += bucket.count;
    }
    for (int i = 0; i < colors; ++i) {
      const Bucket& sum = sums[size_t(i)];
      // An entry no bucket chose keeps its colour; there is no mean to move it to, and dividing
      // would fail.
      if (!sum.count) continue;
      // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 13 / 4 = 3, where
      // plain division would give 2.
      pr[size_t(i)] = int((sum.r + sum.count / 2) / sum.count);
      pg[size_t(i)] = int((sum.g + sum.count / 2) / sum.count);
      pb[size_t(i)] = int((sum.b + sum.count / 2) / sum.count);
    }
  }
  // The last round moved the entries after they were assigned, so the buckets are matched once
  // more against the final palette.
  assign();
  for (int i = 0; i < colors; ++i) out.palette.append(qRgb(pr[size_t(i)], pg[size_t(i)], pb[size_t(i)]));
  if (hasTransparent) {
    // The transparent entry comes right after the opaque ones, at 255 at most, so it still fits in
    // a byte.
    out.transparentIndex = colors;
    out.palette.append(qRgb(255, 255, 255));
  }
  out.indices = QByteArray(n, Qt::Uninitialized);
  for (int y = 0, i = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, ++i)
      out.indices[i] = qAlpha(line[x]) < 128 ? char(colors) : char(nearest[size_t(bucketOf(line[x]))]);
  }
}

}  // namespace

// Tries the exact table first and falls back to median cut. Both treat alpha below 128 as
// transparent, the same test as the scan here; the scan decides whether an index is reserved, so
// the three must agree.
GifQuantized QuantizeForGif(const QImage& source) {
  // Gives plain 32-bit pixels without premultiplied colour, which lets the code below read each
  // row as QRgb.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  bool hasTransparent = false;
  if (image.hasAlphaChannel()) {
    for (int y = 0; y < image.height() && !hasTransparent; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(line[x]) < 128) {
          hasTransparent = true;
          break;
        }
    }
  }
  GifQuantized q;
  if (!quantizeExact(image, hasTransparent, q)) {
    // Drops the colours and indices the failed exact attempt left behind, as median cut appends to
    // the palette.
    q = GifQuantized();
    quantizeMedianCut(image, hasTransparent, q);
  }
  return q;
}

}  // namespace molvex
