"""The exported web page in headless Chromium: its pixels against the PNG export, clicks,
blinking, that it asks for nothing over the network, that hostile texts stay text, and
that calls about unknown objects answer false.

usage: python3 test_page.py --tool build/bin/molvex-plan --tmp DIR [unittest options]
"""
import argparse
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
import png  # noqa: E402

SAMPLES = os.path.join(ROOT, "samples")
DATA = os.path.join(HERE, "data")
OFFICE = os.path.join(SAMPLES, "office.pln")
ALARMS = os.path.join(SAMPLES, "alarms.pln")
KINDS = os.path.join(SAMPLES, "kinds.pln")
HOSTILE = os.path.join(DATA, "hostile.pln")

TOOL = None
TMP = None

# Chromium and Qt antialias edges and text differently; the drawing must be the same.
MAX_MEAN_DIFFERENCE = 4.0
MAX_NEAR_DIFFERENCE = 100

# Everything but the plan's picture hidden (zoom buttons, tooltip), so that a screenshot
# shows what the plan draws and nothing else.
PLAN_ONLY_JS = """(() => {
  const svg = document.querySelector('svg[data-molvex-plan]');
  for (const el of document.body.querySelectorAll('*'))
    if (!el.contains(svg) && !svg.contains(el)) el.style.visibility = 'hidden';
  const r = svg.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
})()"""

# Where the page animates (stored blinks, frames): those objects move with time, the export
# shows one moment; the blink and frame tests check them.
MOVING_JS = """[...document.querySelectorAll(
  '.molvex-object[data-blink-period], .molvex-object[data-frame-period]')].map(o => {
  const r = o.getBoundingClientRect();
  return [Math.floor(r.left), Math.floor(r.top), Math.ceil(r.right), Math.ceil(r.bottom)];
})"""


def masked(image, boxes):
    """The image with the boxes painted black."""
    rows = [bytearray(r) for r in image.rows]
    for left, top, right, bottom in boxes:
        left, top = max(0, left - 1), max(0, top - 1)
        right, bottom = min(image.width, right + 1), min(image.height, bottom + 1)
        for y in range(top, bottom):
            rows[y][3 * left:3 * right] = bytes(3 * (right - left))
    return png.Image(image.width, image.height, [bytes(r) for r in rows])


BOX_JS = """((name) => {
  const o = [...document.querySelectorAll('.molvex-object')].find(e => e.dataset.name === name);
  if (!o) return null;
  const r = o.getBoundingClientRect();
  return [r.left, r.top, r.width, r.height];
})(%s)"""

TRANSFORM_JS = "document.querySelector('svg[data-molvex-plan]').style.transform"

LISTEN_JS = """window.planClicks = [];
document.addEventListener('planobjectclick', e => planClicks.push(e.detail));"""


def plan_size(pln):
    with open(pln, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Scale "):
                w, h = line.split()[1].split(",")
                return int(w), int(h)
    raise AssertionError(f"{pln} has no Scale line")


class PageTest(unittest.TestCase):
    exported = {}

    @classmethod
    def setUpClass(cls):
        if not cdp.find_chromium():
            raise AssertionError("chromium is not installed: run scripts/setup.sh "
                                 "(Debian package chromium) or set MOLVEX_CHROMIUM")
        if not TOOL or not os.access(TOOL, os.X_OK):
            raise AssertionError(f"molvex-plan not found at {TOOL}")
        os.makedirs(TMP, exist_ok=True)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.page = None

    def tearDown(self):
        if self.page:
            self.page.close()

    @classmethod
    def export(cls, pln, suffix, size=None):
        """molvex-plan export of the plan, once per plan, format and size."""
        key = (pln, suffix, size)
        if key not in cls.exported:
            stem = os.path.splitext(os.path.basename(pln))[0]
            out = os.path.join(TMP, f"{stem}-{size[0]}x{size[1]}{suffix}" if size else stem + suffix)
            cmd = [TOOL, "export", pln, out]
            if size:
                cmd += ["--size", f"{size[0]}x{size[1]}"]
            done = subprocess.run(cmd, capture_output=True, text=True, timeout=120,
                                  env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            if done.returncode != 0:
                raise AssertionError(f"{' '.join(cmd)} failed ({done.returncode}): {done.stderr}")
            cls.exported[key] = out
        return cls.exported[key]

    def open_plan(self, pln, size=None):
        """The plan's page opened in a viewport of the plan's size (the page fits it at 100%)."""
        size = size or plan_size(pln)
        html = self.export(pln, ".html", size)
        self.page = self.browser.new_page(*size)
        self.page.open(html)
        self.page.next_frames()
        return size

    def box(self, name):
        found = self.page.evaluate(BOX_JS % json.dumps(name))
        self.assertIsNotNone(found, f"no molvex-object named {name!r} in the page")
        return found

    def shot(self, clip=None):
        return png.read(self.page.screenshot(clip))

    # -- (1) the drawing ---------------------------------------------------------------

    def test_page_draws_what_the_png_export_draws(self):
        for pln in (OFFICE, ALARMS, KINDS):
            with self.subTest(os.path.basename(pln)):
                size = self.open_plan(pln)
                self.assertEqual(self.page.evaluate(PLAN_ONLY_JS), [0, 0, size[0], size[1]],
                                 "the plan's SVG does not fill the window at its own size")
                self.page.next_frames()
                expected = png.read_file(self.export(pln, ".png"))
                self.assertEqual((expected.width, expected.height), size)
                moving = self.page.evaluate(MOVING_JS)
                difference = png.compare(masked(self.shot(), moving), masked(expected, moving))
                self.assertLessEqual(difference.mean, MAX_MEAN_DIFFERENCE, difference)
                self.assertLessEqual(difference.max_near, MAX_NEAR_DIFFERENCE, difference)
                self.page.close()
                self.page = None

    # -- (2) clicks --------------------------------------------------------------------

    def test_click_on_an_object_dispatches_its_name_and_id(self):
        # Where to press inside each object's box, as fractions of it (off any object over it).
        cases = [
            (ALARMS, "Smoke 1", 11, "Circle", "Sensors", (0.5, 0.5)),
            (ALARMS, "Room 2", 2, "Box", "Rooms", (0.2, 0.2)),
            (OFFICE, "Desk", 200, "Box", None, (0.5, 0.5)),
        ]
        for pln, name, ident, kind, layer, (fx, fy) in cases:
            with self.subTest(name):
                self.open_plan(pln)
                self.page.evaluate(LISTEN_JS)
                left, top, width, height = self.box(name)
                self.page.click(left + width * fx, top + height * fy)
                self.page.next_frames()
                clicks = self.page.evaluate("planClicks")
                self.assertEqual(len(clicks), 1, clicks)
                self.assertEqual((clicks[0]["name"], clicks[0]["id"], clicks[0]["kind"]),
                                 (name, ident, kind))
                if layer:
                    self.assertEqual(clicks[0]["layer"], layer)
                self.assertIsInstance(clicks[0]["properties"], dict)
                self.page.close()
                self.page = None

    def test_click_on_no_object_dispatches_nothing(self):
        self.open_plan(ALARMS)
        self.page.evaluate(LISTEN_JS)
        self.page.click(5, 5)  # outside both rooms
        self.page.next_frames()
        self.assertEqual(self.page.evaluate("planClicks"), [])

    def test_click_in_a_frame_is_posted_to_the_parent(self):
        html = self.export(ALARMS, ".html", (400, 300))
        host = os.path.join(TMP, "frame-host.html")
        with open(host, "w") as f:
            f.write('<!DOCTYPE html><body style="margin:0"><iframe id="f" src="%s" width="400" '
                    'height="300" style="border:0;display:block"></iframe><script>window.posted = [];'
                    'addEventListener("message", e => posted.push(e.data));</script></body>'
                    % os.path.basename(html))
        self.page = self.browser.new_page(400, 300)
        self.page.open(host)
        self.page.next_frames()
        # The sensor at 105,150 of the plan, drawn 1:1 in the frame at the page's corner.
        self.page.click(105, 150)
        self.page.evaluate("new Promise(r => setTimeout(r, 100))", await_promise=True)
        posted = self.page.evaluate("posted")
        self.assertEqual(len(posted), 1, posted)
        self.assertEqual((posted[0]["type"], posted[0]["name"], posted[0]["id"]),
                         ("planobjectclick", "Smoke 1", 11))

    # -- (3) blinking ------------------------------------------------------------------

    def test_blink_changes_the_object_and_stop_restores_it(self):
        self.open_plan(ALARMS)
        self.page.evaluate(PLAN_ONLY_JS)
        self.page.next_frames()
        before = self.shot()
        left, top, width, height = [round(v) for v in self.box("Smoke 1")]
        clip = (left, top, width, height)
        still = before.crop(*clip)
        self.assertIs(self.page.evaluate("molvexPlan.blink('Smoke 1', 'brush', 200)"), True)
        changed = 0
        for _ in range(30):  # at least three periods of screenshots
            if png.compare(self.shot(clip), still).max > 0:
                changed += 1
                if changed >= 2:
                    break
        self.assertGreaterEqual(changed, 2, "the blinking object's pixels never changed")
        self.assertIs(self.page.evaluate("molvexPlan.stop('Smoke 1')"), True)
        self.page.next_frames()
        after = png.compare(self.shot(), before)
        self.assertEqual(after.max, 0, f"stop did not restore the plan's pixels: {after}")

    def test_blink_alters_only_its_object(self):
        self.open_plan(ALARMS)
        self.page.evaluate(PLAN_ONLY_JS)
        self.page.next_frames()
        left, top, width, height = self.box("Smoke 2")
        clip = (round(left), round(top), round(width), round(height))
        before = self.shot(clip)
        self.assertIs(self.page.evaluate("molvexPlan.blink('Smoke 1', 'brush', 100)"), True)
        for _ in range(8):
            self.assertEqual(png.compare(self.shot(clip), before).max, 0)

    # -- (4) the network ---------------------------------------------------------------

    def test_page_requests_nothing(self):
        for pln in (OFFICE, ALARMS, KINDS, HOSTILE):
            with self.subTest(os.path.basename(pln)):
                self.open_plan(pln)
                self.page.wheel(50, 50, -120)
                self.page.mouse("mouseMoved", 60, 60)
                self.page.evaluate("new Promise(r => setTimeout(r, 300))", await_promise=True)
                self.assertEqual(self.page.requests(), [])
                self.page.close()
                self.page = None

    # -- (5) hostile texts ---------------------------------------------------------------

    def test_markup_in_texts_stays_text(self):
        self.open_plan(HOSTILE)
        left, top, width, height = self.box('Box"><b>bold</b>')
        self.page.mouse("mouseMoved", left + width / 2, top + height / 2)
        self.page.click(left + width / 2, top + height / 2)
        self.page.evaluate("new Promise(r => setTimeout(r, 300))", await_promise=True)
        self.assertEqual(self.page.evaluate("typeof window.pwned"), "undefined")
        self.assertEqual(self.page.evaluate("document.querySelectorAll('b, img[src=x]').length"), 0)
        svg_text = self.page.evaluate("document.querySelector('svg[data-molvex-plan]').textContent")
        # The caption wraps at the box's width: each line is a text element of its own.
        self.assertIn("<script>window.pwned=1</script> & \"q\" 'a' ]]>", " ".join(svg_text.split()))
        props = {o["name"]: o["properties"] for o in self.page.evaluate("molvexPlan.objects()")}
        self.assertEqual(props.get('Box"><b>bold</b>'), {
            "Note": '"><img src=x onerror=window.pwned=2>',
            "Cdata": "]]></script><script>window.pwned=3</script>",
            "Quote": "it's \"quoted\" & <tagged>"})
        element = self.page.evaluate("(() => { const o = document.querySelector('[data-id=\"2\"]');"
                                     " return [o.dataset.name, o.dataset.propNote, o.id]; })()")
        self.assertEqual(element, ['Box"><b>bold</b>', '"><img src=x onerror=window.pwned=2>', ""])
        # The tooltip shows the name as it is.
        self.assertIn('Box"><b>bold</b>', self.page.evaluate("document.body.innerText"))

    # -- (6) unknown objects and modes ---------------------------------------------------

    def test_unknown_objects_and_modes_answer_false_with_a_warning(self):
        self.open_plan(ALARMS)
        calls = [
            "molvexPlan.blink('Nobody', 'brush', 200)",
            "molvexPlan.blink(999, 'pen', 200)",
            "molvexPlan.blink('Smoke 1', 'sparkle', 200)",
            "molvexPlan.stop('Nobody')",
            "molvexPlan.stop(999)",
            "molvexPlan.setState('Nobody', {pen: 'red', brush: 'blue'})",
            "molvexPlan.show('Nobody')",
            "molvexPlan.show('11')",  # a string is a name, never an id
        ]
        for number, call in enumerate(calls, 1):
            with self.subTest(call):
                self.assertIs(self.page.evaluate(call), False)
                self.assertEqual(len(self.page.console_messages("warning")), number)

    def test_known_objects_by_name_in_any_case_or_by_id(self):
        self.open_plan(ALARMS)
        for call in ("molvexPlan.blink('SMOKE 1', 'brush', 200)", "molvexPlan.stop(11)",
                     "molvexPlan.blink(12, 'pen', 300)", "molvexPlan.stop('smoke 2')",
                     "molvexPlan.setState('room 1', {pen: 'red', brush: '#00ff00'})",
                     "molvexPlan.show('Room 2')"):
            with self.subTest(call):
                self.assertIs(self.page.evaluate(call), True)
        self.assertEqual(self.page.console_messages("warning"), [])
        names = sorted(o["name"] for o in self.page.evaluate("molvexPlan.objects()"))
        self.assertEqual(names, ["Room 1", "Room 2", "Smoke 1", "Smoke 2"])

    def test_set_state_recolours_a_composite_but_not_its_children(self):
        self.open_plan(KINDS)
        count = """((colour) => {
  const room = [...document.querySelectorAll('.molvex-object')].find(e => e.dataset.name === 'Room');
  const shapes = [...room.querySelectorAll('rect,circle,ellipse,path,polygon,polyline,line')]
      .filter(s => !s.closest('defs'));
  const own = shapes.filter(s => s.closest('.molvex-object') === room);
  const coloured = list => list.filter(s => getComputedStyle(s).stroke === colour).length;
  return [own.length, coloured(own), shapes.length - own.length, coloured(shapes) - coloured(own)];
})('rgb(1, 2, 3)')"""
        own, _, children, _ = self.page.evaluate(count)
        self.assertGreater(own, 0)
        self.assertGreater(children, 0)
        self.assertIs(self.page.evaluate("molvexPlan.setState('Room', {pen: 'rgb(1, 2, 3)'})"), True)
        self.assertEqual(self.page.evaluate(count), [own, own, children, 0])
        self.assertIs(self.page.evaluate("molvexPlan.stop('Room')"), True)
        self.assertEqual(self.page.evaluate(count), [own, 0, children, 0])

    # -- zoom and fit --------------------------------------------------------------------

    def test_wheel_zooms_and_fit_restores(self):
        self.open_plan(ALARMS)
        self.page.evaluate(PLAN_ONLY_JS)
        self.page.next_frames()
        before = self.shot()
        self.page.wheel(105, 150, -240)
        self.page.evaluate("new Promise(r => setTimeout(r, 200))", await_promise=True)
        self.page.next_frames()
        self.assertGreater(png.compare(self.shot(), before).differing, 0, "the wheel did not zoom")
        self.page.evaluate("molvexPlan.fit()")
        self.page.evaluate("new Promise(r => setTimeout(r, 200))", await_promise=True)
        self.page.next_frames()
        self.assertEqual(png.compare(self.shot(), before).max, 0, "fit did not restore the view")

    def test_zoom_and_pan_settle_where_they_moved_the_drawing(self):
        # Zoom and pan first move the painted drawing; the viewBox that takes over when the
        # input rests must show the same view.
        # Wider than the plan: the fitted drawing has margins left and right.
        w, h = plan_size(KINDS)
        html = self.export(KINDS, ".html", (w, h))
        w += 240
        self.page = self.browser.new_page(w, h)
        self.page.open(html)
        self.page.evaluate(PLAN_ONLY_JS)
        self.page.next_frames()
        before = self.shot()
        self.page.wheel(w * 0.3, h * 0.4, -240)
        # A drag held: the view waits for the pointer to be let go.
        x0, y0, x1, y1 = w * 0.5, h * 0.5, w * 0.62, h * 0.43
        self.page.mouse("mouseMoved", x0, y0)
        self.page.mouse("mousePressed", x0, y0)
        for i in range(1, 5):
            self.page.mouse("mouseMoved", x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4, buttons=1)
        self.page.evaluate("new Promise(r => setTimeout(r, 600))", await_promise=True)
        self.page.next_frames()
        self.assertNotEqual(self.page.evaluate(TRANSFORM_JS), "", "the drawing was not moved")
        moved = self.shot()
        self.page.mouse("mouseReleased", x1, y1)
        self.page.evaluate("new Promise(r => setTimeout(r, 1500))", await_promise=True)
        self.page.next_frames()
        self.assertEqual(self.page.evaluate(TRANSFORM_JS), "", "the view did not settle")
        settled = self.shot()
        self.assertGreater(png.compare(settled, before).differing, 0, "nothing zoomed")
        # Zoomed in, some moving objects lie outside the window.
        moving = [b for b in self.page.evaluate(MOVING_JS) if b[2] > 0 and b[3] > 0 and b[0] < w and b[1] < h]
        # The moved drawing is the painted one scaled, softer than the one drawn anew.
        difference = png.compare(masked(moved, moving), masked(settled, moving), reach=2)
        self.assertLessEqual(difference.mean, MAX_MEAN_DIFFERENCE, difference)
        self.assertLessEqual(difference.max_near, MAX_NEAR_DIFFERENCE, difference)


def main():
    global TOOL, TMP
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "bin", "molvex-plan"))
    parser.add_argument("--tmp", default=None)
    args, rest = parser.parse_known_args()
    TOOL = args.tool
    TMP = args.tmp or os.path.join(os.environ.get("TMPDIR", "/tmp"), f"molvex-web-page-{os.getpid()}")
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
