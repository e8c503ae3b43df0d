#pragma once
// The plan as an SVG drawing whose objects can be found: one group per layer in drawing
// order, one group per object (children nested in their parent's), each carrying the
// object's name, ID, kind, layer and custom properties as attributes. A web page finds
// and animates the objects through them; the pixels are those the plan draws.
//
//   <svg ... data-molvex-plan="1">
//     <g class="molvex-background"> page colour, background picture </g>
//     <g class="molvex-layer" data-layer="Walls">
//       <g class="molvex-object" id="Desk" data-name="Desk" data-id="200" data-kind="Box"
//          data-layer="Walls" data-properties="{...}" data-prop-owner="...">
//         the drawing
//         <g class="molvex-children"> child objects </g>
//       </g>
//     </g>
//   </svg>
//
// An object that has further looks for a page (pageLooks) holds each look in a group of
// its own, <g class="molvex-look" data-look="own|blink|frame-N">, the drawing in "own"
// and the others hidden; one without them holds its drawing directly.
//
// An object gets an `id` only when its name is an XML ID that no other object of the plan
// has, and does not start with "molvex-" (the drawing's own ids).

#include <QByteArray>
#include <functional>

namespace molvex {

class TPlanDocument;

struct TNamedSvgOptions {
  // The drawing's size; 0 takes the document's pixel size.
  int width = 0;
  int height = 0;
  // For a page that animates the objects: each object also carries its stored blink
  // look and the further frames of its animation, hidden, with their timing.
  bool pageLooks = false;
  // Told the objects done of all, now and then; false cancels the drawing (NamedSvg
  // then raises EMolvexPlanException).
  std::function<bool(qint64 done, qint64 total)> progress;
};

// Raises EMolvexPlanException when no drawing can be made. The plan is left as it was.
QByteArray NamedSvg(TPlanDocument& plan, const TNamedSvgOptions& options = {});

}  // namespace molvex
