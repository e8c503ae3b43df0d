#pragma once
// What one fuzzer input does, shared by the libFuzzer programs and the replay test that
// runs every input once found to crash or hang.

#include <cstddef>
#include <cstdint>

#include "platform/images/Graphic.h"

namespace molvex::fuzz {

// Needs a QApplication (offscreen) before the first call.
void ReadWriteAndPaintPlan(const uint8_t* data, size_t size);
// "TYPE,HEX": a picture line of a plan.
void ReadPictureText(const uint8_t* data, size_t size);
void DecodeGraphic(GraphicKind kind, const uint8_t* data, size_t size);
// A DXF drawing imported, and the plan script it gives read into a plan.
void ImportDxfDrawing(const uint8_t* data, size_t size);
// An SVG drawing imported, and the plan script it gives read back.
void ImportSvgDrawing(const uint8_t* data, size_t size);

// Creates the QApplication on the offscreen platform once.
void StartQtOnce();

}  // namespace molvex::fuzz
