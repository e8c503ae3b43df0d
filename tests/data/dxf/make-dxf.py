#!/usr/bin/python3
# Writes the DXF files of the importer tests with ezdxf (python3-ezdxf); run it again
# after changing a drawing: ./make-dxf.py  (the files are committed beside it).
import ezdxf
from ezdxf import colors

def shapes():
    doc = ezdxf.new("R2010", units=4)  # millimetres
    doc.header["$INSUNITS"] = 4
    layers = doc.layers
    layers.add("Walls", color=3)                    # green by index
    layers.add("Hidden", color=5).off()             # off: not visible
    layers.add("True", true_color=colors.rgb2int((0x12, 0x34, 0x56)))
    layers.add("Thick", color=7, lineweight=50)     # 0.50 mm
    msp = doc.modelspace()
    # Fixes the extents: a frame from (0, 0) to (1000, 500) mm.
    msp.add_lwpolyline([(0, 0), (1000, 0), (1000, 500), (0, 500)], close=True, dxfattribs={"layer": "Frame"})
    msp.add_line((100, 100), (200, 150), dxfattribs={"layer": "Walls"})                 # BYLAYER green
    msp.add_line((100, 200), (200, 200), dxfattribs={"layer": "Walls", "color": 1})     # red by index
    msp.add_line((100, 300), (200, 300), dxfattribs={"layer": "True"})                  # layer true colour
    msp.add_line((100, 400), (200, 400), dxfattribs={"layer": "Walls", "true_color": colors.rgb2int((0xAB, 0xCD, 0xEF))})
    msp.add_line((300, 100), (400, 100), dxfattribs={"layer": "Thick"})                 # 0.50 mm by layer
    msp.add_line((300, 150), (400, 150), dxfattribs={"layer": "Walls", "lineweight": 100})  # 1.00 mm
    msp.add_line((300, 200), (400, 200), dxfattribs={"layer": "Hidden"})
    msp.add_lwpolyline([(500, 100), (600, 100), (600, 200)], dxfattribs={"layer": "Open"})
    # A half circle of radius 50 round (550, 300) by a bulge of 1, closed by its chord.
    msp.add_lwpolyline([(500, 300, 0, 0, 1), (600, 300, 0, 0, 0)], format="xyseb", close=True, dxfattribs={"layer": "Bulge"})
    msp.add_circle((800, 100), 50, dxfattribs={"layer": "Circle"})
    msp.add_arc((800, 300), 80, 0, 90, dxfattribs={"layer": "Arc"})
    msp.add_ellipse((800, 420), major_axis=(60, 0), ratio=0.5, dxfattribs={"layer": "Ellipse"})
    msp.add_open_spline([(100, 450), (150, 490), (200, 450), (250, 490)], degree=3, dxfattribs={"layer": "Spline"})
    msp.add_text("Hello", dxfattribs={"layer": "Text", "height": 10, "rotation": 0, "insert": (700, 200)})
    msp.add_text("Turned", dxfattribs={"layer": "Text", "height": 10, "rotation": 90, "insert": (950, 50)})
    msp.add_mtext("Two\\Plines", dxfattribs={"layer": "MText", "char_height": 8, "insert": (300, 450)})
    msp.add_solid([(300, 250), (350, 250), (300, 280), (350, 280)], dxfattribs={"layer": "Solid", "color": 4})
    hatch = msp.add_hatch(color=6, dxfattribs={"layer": "Hatch"})
    hatch.paths.add_polyline_path([(420, 250), (480, 250), (480, 290), (420, 290)], is_closed=True)
    # Blocks: "Door" holds a line on layer 0 in BYBLOCK colour and a nested "Knob".
    knob = doc.blocks.new("Knob")
    knob.add_circle((0, 0), 2, dxfattribs={"layer": "0", "color": 0})
    door = doc.blocks.new("Door", base_point=(0, 0))
    door.add_line((0, 0), (10, 0), dxfattribs={"layer": "0", "color": 0})
    door.add_blockref("Knob", (10, 0))
    msp.add_blockref("Door", (500, 450), dxfattribs={"layer": "Doors", "color": 2, "rotation": 90, "xscale": 2, "yscale": 2})
    # Paper space is left out.
    doc.layouts.get("Layout1").add_line((0, 0), (10, 10))
    doc.saveas("shapes.dxf")

def self_insert():
    doc = ezdxf.new("R2010")
    loop = doc.blocks.new("Loop")
    loop.add_line((0, 0), (10, 10))
    loop.add_blockref("Loop", (5, 5))
    doc.modelspace().add_blockref("Loop", (0, 0))
    doc.saveas("self-insert.dxf")

def deep():
    doc = ezdxf.new("R2010")
    for level in range(40):
        b = doc.blocks.new("L%d" % level)
        b.add_line((0, 0), (1, 1))
        if level > 0:
            b.add_blockref("L%d" % (level - 1), (1, 0))
    doc.modelspace().add_blockref("L39", (0, 0))
    doc.saveas("deep.dxf")

def fan_out():
    # Ten levels of ten inserts each: 10^10 lines if nothing stopped it.
    doc = ezdxf.new("R2010")
    for level in range(10):
        b = doc.blocks.new("F%d" % level)
        b.add_line((0, 0), (1, 0))
        if level > 0:
            for i in range(10):
                b.add_blockref("F%d" % (level - 1), (i * 2, 0))
    doc.modelspace().add_blockref("F9", (0, 0))
    doc.saveas("fan-out.dxf")

def enormous():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 100))
    msp.add_line((0, 0), (1e300, 1e300))
    doc.saveas("enormous.dxf")

shapes()
self_insert()
deep()
fan_out()
enormous()
