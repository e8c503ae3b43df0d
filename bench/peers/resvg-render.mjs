// Renders an SVG file to PNG with resvg-js: node resvg-render.mjs IN.svg OUT.png
import { readFileSync, writeFileSync } from "node:fs";
import { Resvg } from "@resvg/resvg-js";

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: resvg-render.mjs IN.svg OUT.png");
  process.exit(2);
}
// The installed fonts, as rsvg-convert and the export draw the plans' text with them.
const resvg = new Resvg(readFileSync(input), { font: { loadSystemFonts: true } });
writeFileSync(output, resvg.render().asPng());
