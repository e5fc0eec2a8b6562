#!/usr/bin/env python3
"""Writes the guide character's drawing and rig: App/Resources/Guide/quib-rig.svg
(one group per layer, drawn on the 240-pixel canvas of the 120-point rig) and
App/Resources/Guide/QuibRig.json (the master list of layers and, per shipped
size, each layer's box and pivot). The build renders every layer of the rig
to its own PNG from the SVG (DictationUI/tools/RenderGuideLayers.cpp).

Run it again after changing the drawing: python3 scripts/make-guide-art.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "App", "Resources", "Guide")

CANVAS = 240
BODY = "#8ED9C7"
BODY_DARK = "#6CC3AF"
BELLY = "#C4EEE2"
HAIR = "#4DAE98"
OUTLINE = "#2C5A53"
IRIS = "#263238"
CHEEK = "#F49C9C"
MOUTH = "#7A3434"
STROKE = 'stroke="{}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'.format(OUTLINE)

# Eyes: centre, radii. L is the eye on the left of the picture.
EYES = {"L": (97.0, 112.0), "R": (143.0, 112.0)}
ERX, ERY = 16.0, 19.0


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def eye_box(side):
    cx, cy = EYES[side]
    return [cx - ERX - 3, cy - ERY - 3, 2 * ERX + 6, 2 * ERY + 6]


def ellipse_x(side, y):
    cx, cy = EYES[side]
    t = max(-1.0, min(1.0, (y - cy) / ERY))
    dx = ERX * math.sqrt(1 - t * t)
    return cx - dx, cx + dx


def upper_lid(side, y_left, y_right, bow=0.0, lash=False):
    """The lid over the eye above a cut from the left edge (at y_left) to the right edge (at y_right)."""
    cx, cy = EYES[side]
    x1 = ellipse_x(side, y_left)[0]
    x2 = ellipse_x(side, y_right)[1]
    large = 1 if (y_left + y_right) / 2 > cy else 0
    path = "M{} {} A{} {} 0 {} 1 {} {} Q{} {} {} {} Z".format(
        f(x1), f(y_left), f(ERX), f(ERY), large, f(x2), f(y_right),
        f((x1 + x2) / 2), f((y_left + y_right) / 2 + bow), f(x1), f(y_left))
    out = '<path d="{}" fill="{}" stroke="{}" stroke-width="3" stroke-linejoin="round"/>'.format(path, BODY, OUTLINE)
    if lash:
        out += '<path d="M{} {} Q{} {} {} {}" fill="none" stroke="{}" stroke-width="3.4" stroke-linecap="round"/>'.format(
            f(x1 + 1), f(y_left), f((x1 + x2) / 2), f((y_left + y_right) / 2 + bow), f(x2 - 1), f(y_right), OUTLINE)
    return out


def lower_lid(side, y_left, y_right, bow=0.0):
    """The lid over the eye below a cut; a negative bow curves the cut upward (a smile of the eye)."""
    cx, cy = EYES[side]
    x1 = ellipse_x(side, y_left)[0]
    x2 = ellipse_x(side, y_right)[1]
    large = 1 if (y_left + y_right) / 2 < cy else 0
    path = "M{} {} A{} {} 0 {} 1 {} {} Q{} {} {} {} Z".format(
        f(x2), f(y_right), f(ERX), f(ERY), large, f(x1), f(y_left),
        f((x1 + x2) / 2), f((y_left + y_right) / 2 + bow), f(x2), f(y_right))
    return '<path d="{}" fill="{}" stroke="{}" stroke-width="3" stroke-linejoin="round"/>'.format(path, BODY, OUTLINE)


def body(mouth, cheeks=0.7):
    out = []
    out.append('<path d="M120 56 C160 56 186 88 186 132 C186 176 160 200 120 200 C80 200 54 176 54 132 C54 88 80 56 120 56 Z" fill="{}" {}/>'.format(BODY, STROKE))
    out.append('<ellipse cx="120" cy="166" rx="36" ry="24" fill="{}"/>'.format(BELLY))
    out.append('<ellipse cx="78" cy="142" rx="10" ry="6" fill="{}" fill-opacity="{}"/>'.format(CHEEK, f(cheeks)))
    out.append('<ellipse cx="162" cy="142" rx="10" ry="6" fill="{}" fill-opacity="{}"/>'.format(CHEEK, f(cheeks)))
    out.append(mouth)
    return "".join(out)


MOUTHS = {
    "body": '<path d="M110 146 Q120 155 130 146" fill="none" stroke="{}" stroke-width="3.6" stroke-linecap="round"/>'.format(OUTLINE),
    "body-listening": '<ellipse cx="120" cy="150" rx="4.5" ry="5.5" fill="{}" stroke="{}" stroke-width="2.4"/>'.format(MOUTH, OUTLINE),
    "body-thinking": '<path d="M111 151 Q121 148 130 146" fill="none" stroke="{}" stroke-width="3.6" stroke-linecap="round"/>'.format(OUTLINE),
    "body-pleased": '<path d="M104 144 Q120 162 136 144" fill="none" stroke="{}" stroke-width="3.8" stroke-linecap="round"/>'.format(OUTLINE),
    "body-celebrating": '<path d="M102 142 Q120 172 138 142 Z" fill="{}" stroke="{}" stroke-width="3.2" stroke-linejoin="round"/><path d="M111 154 Q120 149 129 154 Q120 164 111 154 Z" fill="#E07A7A"/>'.format(MOUTH, OUTLINE),
}
CHEEKS = {"body": 0.55, "body-listening": 0.55, "body-thinking": 0.45, "body-pleased": 0.9, "body-celebrating": 0.95}


def arm(shoulder, degrees, front=False):
    """A stubby arm: a capsule hanging from the shoulder, turned by `degrees` (clockwise), with a round hand."""
    x, y = shoulder
    hand = '<circle cx="0" cy="40" r="8.5" fill="{}" stroke="{}" stroke-width="3"/>'.format(BODY, OUTLINE) if front else ""
    return ('<g transform="translate({} {}) rotate({})">'
            '<rect x="-8" y="-4" width="16" height="46" rx="8" fill="{}" stroke="{}" stroke-width="3.4"/>{}</g>').format(
        f(x), f(y), f(degrees), BODY_DARK if not front else BODY, OUTLINE, hand)


def arm_box(shoulder, degrees, front=False):
    """The bounding box of an arm drawn by arm(), widened by its stroke."""
    x, y = shoulder
    a = math.radians(degrees)
    pts = []
    for px, py in [(-9.7, -5.7), (9.7, -5.7), (-9.7, 43.7), (9.7, 43.7)] + ([(-10.5, 50), (10.5, 50), (-10.5, 30), (10.5, 30)] if front else []):
        pts.append((x + px * math.cos(a) - py * math.sin(a), y + px * math.sin(a) + py * math.cos(a)))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return [math.floor(min(xs)) - 1, math.floor(min(ys)) - 1, math.ceil(max(xs) - min(xs)) + 3, math.ceil(max(ys) - min(ys)) + 3]


ARMS = {
    "arm-L-rest": ((66, 132), 24, False),
    "arm-R-rest": ((174, 132), -24, False),
    "arm-L-up": ((68, 126), 148, False),
    "arm-R-up": ((172, 126), -148, False),
    "arm-L-ear": ((66, 130), 160, True),
    "arm-R-ear": ((174, 130), -160, True),
    "arm-L-chin": ((68, 134), -62, True),
    "arm-R-chin": ((172, 134), 62, True),
}


def build():
    layers = []  # (name, z, group, pose, replaces, svg, box, pivot)

    def add(name, z, group, pose, svg, box, pivot, replaces=None):
        layers.append((name, z, group, pose, replaces, svg, [round(v, 2) for v in box], [round(v, 2) for v in pivot]))

    for name in ["arm-L-rest", "arm-R-rest", "arm-L-up", "arm-R-up"]:
        shoulder, deg, front = ARMS[name]
        add(name, 1, "arm", name.split("-")[2], arm(shoulder, deg, front), arm_box(shoulder, deg, front), shoulder,
            None if name.endswith("rest") else name.replace("-up", "-rest"))
    add("leg-L", 2, "leg", "rest",
        '<rect x="90" y="180" width="22" height="38" rx="10" fill="{}" {}/>'.format(BODY_DARK, STROKE), [86, 176, 30, 46], [101, 186])
    add("leg-R", 2, "leg", "rest",
        '<rect x="128" y="180" width="22" height="38" rx="10" fill="{}" {}/>'.format(BODY_DARK, STROKE), [124, 176, 30, 46], [139, 186])
    body_box = [50, 52, 140, 152]
    for name, pose in [("body", "rest"), ("body-listening", "listening"), ("body-thinking", "thinking"),
                       ("body-pleased", "pleased"), ("body-celebrating", "celebrating")]:
        add(name, 3, "body", pose, body(MOUTHS[name], CHEEKS[name]), body_box, [120, 200], None if name == "body" else "body")
    for side in "LR":
        cx, cy = EYES[side]
        add("eye-white-" + side, 4, "eye", "rest",
            '<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#FFFFFF" stroke="{}" stroke-width="3"/>'.format(f(cx), f(cy), f(ERX), f(ERY), OUTLINE),
            eye_box(side), [cx, cy])
    for side in "LR":
        cx, cy = EYES[side]
        ix = cx + (2 if side == "L" else -2)
        add("iris-" + side, 5, "iris", "rest",
            '<circle cx="{}" cy="{}" r="8.5" fill="{}"/><circle cx="{}" cy="{}" r="3" fill="#FFFFFF"/>'.format(
                f(ix), f(cy + 2), IRIS, f(ix + 3), f(cy - 2)),
            eye_box(side), [cx, cy])
    for side in "LR":
        cx, cy = EYES[side]
        lows = {
            "": (cy + 0.86 * ERY, cy + 0.86 * ERY, 0),
            "-pleased": (cy + 0.55 * ERY, cy + 0.55 * ERY, -12),
            "-celebrating": (cy + 0.42 * ERY, cy + 0.42 * ERY, -18),
            "-half": (cy + 0.35 * ERY, cy + 0.35 * ERY, 0),
            "-closed": (cy + 0.12 * ERY, cy + 0.12 * ERY, 0),
        }
        for suffix, (yl, yr, bow) in lows.items():
            name = "lid-lower-{}{}".format(side, suffix)
            add(name, 6, "lid", suffix[1:] or "rest", lower_lid(side, yl, yr, bow), eye_box(side), [cx, cy],
                None if not suffix else "lid-lower-" + side)
    for side in "LR":
        cx, cy = EYES[side]
        slant = -3 if side == "L" else 3
        ups = {
            "": (cy - 0.62 * ERY, cy - 0.62 * ERY, 0, False),
            "-wide": (cy - 0.9 * ERY, cy - 0.9 * ERY, 0, False),
            "-thinking": (cy - 0.12 * ERY + slant, cy - 0.12 * ERY - slant, 2, False),
            "-half": (cy + 0.02 * ERY, cy + 0.02 * ERY, 3, False),
            "-closed": (cy + 0.12 * ERY, cy + 0.12 * ERY, 5, True),
        }
        for suffix, (yl, yr, bow, lash) in ups.items():
            name = "lid-upper-{}{}".format(side, suffix)
            add(name, 7, "lid", suffix[1:] or "rest", upper_lid(side, yl, yr, bow, lash), eye_box(side), [cx, cy],
                None if not suffix else "lid-upper-" + side)
    for side in "LR":
        cx, cy = EYES[side]
        add("brow-" + side, 8, "brow", "rest",
            '<path d="M{} 81 Q{} 73 {} 81" fill="none" stroke="{}" stroke-width="4" stroke-linecap="round"/>'.format(
                f(cx - 12), f(cx), f(cx + 12), OUTLINE),
            [cx - 16, 71, 32, 14], [cx, 78])
    add("hair", 9, "hair", "rest",
        ('<path d="M112 60 C104 48 106 38 116 36 C114 44 118 50 120 56 Z" fill="{h}" stroke="{o}" stroke-width="3" stroke-linejoin="round"/>'
         '<path d="M120 58 C118 44 124 34 134 34 C130 42 128 50 126 58 Z" fill="{h}" stroke="{o}" stroke-width="3" stroke-linejoin="round"/>'
         '<path d="M128 60 C134 52 142 50 146 54 C140 56 136 60 132 62 Z" fill="{h}" stroke="{o}" stroke-width="3" stroke-linejoin="round"/>').format(h=HAIR, o=OUTLINE),
        [100, 30, 50, 36], [122, 60])
    for name in ["arm-L-ear", "arm-R-ear", "arm-L-chin", "arm-R-chin"]:
        shoulder, deg, front = ARMS[name]
        side = name.split("-")[1]
        add(name, 10, "arm", name.split("-")[2], arm(shoulder, deg, front), arm_box(shoulder, deg, front), shoulder,
            "arm-{}-rest".format(side))
    return layers


def main():
    layers = build()
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="{c}" height="{c}" viewBox="0 0 {c} {c}">'.format(c=CANVAS),
           '<!-- Quib, the guide. One group per rig layer, in drawing order; generated by scripts/make-guide-art.py. -->']
    for name, z, group, pose, replaces, body_svg, box, pivot in layers:
        svg.append('<g id="{}">{}</g>'.format(name, body_svg))
    svg.append("</svg>")
    with open(os.path.join(ROOT, "quib-rig.svg"), "w") as out:
        out.write("\n".join(svg) + "\n")

    master = {}
    shipped = {}
    for name, z, group, pose, replaces, body_svg, box, pivot in layers:
        entry = {"z": z, "group": group, "pose": pose}
        if replaces:
            entry["replaces"] = replaces
        master[name] = entry
        shipped[name] = {"box": {"x": box[0], "y": box[1], "w": box[2], "h": box[3]}, "pivot": {"x": pivot[0], "y": pivot[1]}}
    eyes = {}
    scale = 88 / CANVAS
    for name in ["eye-white-L", "eye-white-R", "iris-L", "iris-R"]:
        b = shipped[name]["box"]
        p = shipped[name]["pivot"]
        eyes[name] = {"box": {k: round(v * scale, 2) for k, v in b.items()}, "pivot": {k: round(v * scale, 2) for k, v in p.items()}}
    master["flat-rest"] = {"z": 0, "group": "flat", "pose": "rest"}
    rig = {
        "z_order_low_to_high": sorted({z for _, z, *_ in layers}),
        "layers": master,
        "shipping": {
            "2x": {
                "rig-120pt": {"canvas_px": CANVAS, "layers": shipped},
                "eyes-44pt": {"canvas_px": 88, "layers": eyes},
                "flat-24pt": {"canvas_px": 48, "layers": {"flat-rest": {"box": {"x": 0, "y": 0, "w": 48, "h": 48}, "pivot": {"x": 24, "y": 48}}}},
            }
        },
    }
    with open(os.path.join(ROOT, "QuibRig.json"), "w") as out:
        json.dump(rig, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
