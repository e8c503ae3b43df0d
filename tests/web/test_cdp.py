"""The browser driver and the PNG reader, against a hand-written page of the exported form
(data/contract_page.html), whose every pixel is known.

usage: python3 test_cdp.py
"""
import os
import random
import struct
import sys
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cdp  # noqa: E402
import png  # noqa: E402

CONTRACT_PAGE = os.path.join(HERE, "data", "contract_page.html")
RED, BLUE, WHITE, YELLOW = (255, 0, 0), (0, 0, 255), (255, 255, 255), (255, 255, 0)


def encode_png(width, height, rgb_rows, filters, colour=2):
    """A PNG of the rows, each row written with the filter type filters[y % len(filters)]."""
    bpp = 3 if colour == 2 else 4
    raw = bytearray()
    previous = bytes(width * bpp)
    for y, row in enumerate(rgb_rows):
        kind = filters[y % len(filters)]
        out = bytearray(len(row))
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 0:
                pred = 0
            elif kind == 1:
                pred = a
            elif kind == 2:
                pred = b
            elif kind == 3:
                pred = (a + b) >> 1
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            out[i] = (v - pred) & 0xFF
        raw.append(kind)
        raw += out
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    return (png.SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw)))
            + chunk(b"IEND", b""))


class PngReaderTest(unittest.TestCase):
    def test_every_row_filter_reads_back(self):
        rnd = random.Random(5)
        width, height = 9, 6
        # Few values, so that the Paeth predictor's ties (which neighbour wins) are met.
        rows = [bytes(rnd.choice((0, 7, 200, 255)) for _ in range(width * 3)) for _ in range(height)]
        for filters in ([0], [1], [2], [3], [4], [4, 3, 2, 1, 0]):
            with self.subTest(filters=filters):
                image = png.read(encode_png(width, height, rows, filters))
                self.assertEqual((image.width, image.height), (width, height))
                self.assertEqual([bytes(r) for r in image.rows], rows)

    def test_alpha_is_composed_on_white(self):
        # Opaque red, transparent, half-transparent black.
        row = bytes([255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128])
        image = png.read(encode_png(3, 1, [row], [0], colour=6))
        self.assertEqual([image.pixel(x, 0) for x in range(3)], [RED, WHITE, (127, 127, 127)])

    def test_bad_files_are_refused(self):
        good = encode_png(2, 2, [bytes(6), bytes(6)], [0])
        cases = {
            "not png": b"GIF89a" + bytes(20),
            "16-bit": good[:24] + b"\x10" + good[25:],
            "cut short": good[:40],
            "unknown filter": encode_png(2, 1, [bytes(6)], [0]).replace(
                zlib.compress(b"\x00" + bytes(6)), zlib.compress(b"\x07" + bytes(6))),
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises((png.PngError, zlib.error)):
                    png.read(data)

    def test_compare_tells_moved_edges_from_wrong_colours(self):
        def image(pixels):
            return png.Image(len(pixels[0]), len(pixels), [bytes(c for p in r for c in p) for r in pixels])
        base = image([[WHITE, RED, RED, RED, WHITE, WHITE]] * 3)
        moved = image([[WHITE, WHITE, RED, RED, RED, WHITE]] * 3)
        wrong = image([[WHITE, BLUE, BLUE, BLUE, WHITE, WHITE]] * 3)
        same = png.compare(base, base)
        self.assertEqual((same.mean, same.max, same.max_near, same.differing), (0, 0, 0, 0))
        shifted = png.compare(base, moved)
        self.assertEqual((shifted.max, shifted.differing), (255, 6))
        self.assertLessEqual(shifted.max_near, 85)
        recoloured = png.compare(base, wrong)
        self.assertEqual((recoloured.max, recoloured.max_near), (255, 255))
        self.assertAlmostEqual(recoloured.mean, 9 * 510 / (3 * 18))


class DriverTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not cdp.find_chromium():
            raise AssertionError("chromium is not installed: run scripts/setup.sh "
                                 "(Debian package chromium) or set MOLVEX_CHROMIUM")
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.page = self.browser.new_page(200, 100)
        self.page.open(CONTRACT_PAGE)
        self.page.next_frames()

    def tearDown(self):
        self.page.close()

    def shot(self):
        return png.read(self.page.screenshot())

    def test_screenshot_has_the_viewport_pixels(self):
        image = self.shot()
        self.assertEqual((image.width, image.height), (200, 100))
        for (x, y), colour in {(50, 50): RED, (150, 50): BLUE, (5, 5): WHITE, (100, 50): WHITE}.items():
            with self.subTest(x=x, y=y):
                self.assertEqual(image.pixel(x, y), colour)

    def test_viewport_size_follows_the_setting(self):
        self.page.set_viewport(400, 300)
        self.page.next_frames()
        self.assertEqual(self.page.evaluate("[innerWidth, innerHeight]"), [400, 300])
        image = self.shot()
        self.assertEqual((image.width, image.height), (400, 300))
        # The plan fitted into 400x300 with its aspect: scale 2, 50 pixels above and below.
        self.assertEqual(image.pixel(100, 150), RED)
        self.assertEqual(image.pixel(100, 30), WHITE)

    def test_evaluate_returns_values_and_raises_on_throw(self):
        self.assertEqual(self.page.evaluate("({a: [1, 'two']})"), {"a": [1, "two"]})
        self.assertEqual(self.page.evaluate("Promise.resolve(5)", await_promise=True), 5)
        with self.assertRaisesRegex(cdp.JsError, "boom"):
            self.page.evaluate("(() => { throw new Error('boom') })()")
        with self.assertRaisesRegex(cdp.JsError, "late"):
            self.page.evaluate("Promise.reject(new Error('late'))", await_promise=True)

    def test_clicks_reach_the_object_under_the_pointer(self):
        self.page.evaluate("window.clicks = []; document.addEventListener('planobjectclick',"
                           " e => clicks.push(e.detail.name))")
        for x, y in ((50, 50), (150, 50), (100, 50), (25, 25)):
            self.page.click(x, y)
        self.assertEqual(self.page.evaluate("clicks"), ["Desk", "Lamp", "Desk"])

    def test_wheel_and_drag_arrive_as_events(self):
        self.page.evaluate("window.seen = []; for (const k of ['wheel', 'mousedown', 'mousemove', 'mouseup'])"
                           " addEventListener(k, e => seen.push(k + ':' + e.buttons))")
        self.page.wheel(100, 50, -120)
        self.page.drag(10, 10, 30, 10, steps=2)
        self.page.next_frames()
        seen = self.page.evaluate("seen")
        self.assertEqual(seen[0], "wheel:0")
        self.assertEqual(seen[-1], "mouseup:0")
        self.assertIn("mousedown:1", seen)
        self.assertIn("mousemove:1", seen)
        self.assertEqual(self.page.evaluate("molvexPlan.zoom()"), 1.25)

    def test_blink_changes_pixels_and_stop_restores_them(self):
        before = self.shot()
        self.assertTrue(self.page.evaluate("molvexPlan.blink('desk', 'brush', 50)"))
        seen = set()
        for _ in range(20):
            seen.add(self.shot().pixel(50, 50))
            if len(seen) == 2:
                break
        self.assertEqual(seen, {RED, YELLOW})
        self.assertTrue(self.page.evaluate("molvexPlan.stop(7)"))
        self.page.next_frames()
        self.assertEqual(png.compare(before, self.shot()).max, 0)

    def test_requests_leave_out_the_page_and_data_uris(self):
        self.assertEqual(self.page.requests(), [])
        self.page.evaluate("const i = new Image(); i.src = 'data:image/gif;base64,"
                           "R0lGODlhAQABAAAAACH5BAEKAAEALAAAAAABAAEAAAICTAEAOw=='; document.body.append(i)")
        self.page.evaluate("fetch('file:///nowhere/at/all.png').catch(() => 0)", await_promise=True)
        self.page.next_frames()
        self.assertEqual(self.page.requests(), ["file:///nowhere/at/all.png"])

    def test_console_warnings_are_collected(self):
        self.assertFalse(self.page.evaluate("molvexPlan.blink('Nobody', 'brush', 100)"))
        self.assertEqual(len(self.page.console_messages("warning")), 1)
        self.assertIn("Nobody", self.page.console_messages("warning")[0])

    def test_a_dead_browser_fails_the_wait_instead_of_hanging(self):
        browser = cdp.Browser(timeout=10)
        page = browser.new_page(100, 100)
        browser._proc.kill()
        with self.assertRaisesRegex(cdp.CdpError, "exit status|closed its pipe|pipe read failed"):
            page.evaluate("1")
        browser.close()


if __name__ == "__main__":
    unittest.main()
