#!/usr/bin/env python3
"""Writes every SVG picture of the two games into assets/kestavor and assets/vumo.

The pictures are kept as generated files so the build needs no Python; run this
script again after changing a drawing here. Shapes are plain SVG Tiny 1.2
(paths, gradients, text) because that is what Qt's SVG renderer draws.
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
KESTAVOR = os.path.join(HERE, "..", "kestavor")
VUMO = os.path.join(HERE, "..", "vumo")

SANS = 'font-family="DejaVu Sans" font-weight="bold"'
SERIF = 'font-family="DejaVu Serif" font-weight="bold"'


def svg(w, h, body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def write(folder, name, w, h, body):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(svg(w, h, body))


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text_lines(lines, x, y, size, step, attrs, anchor="start"):
    out = []
    for i, line in enumerate(lines):
        out.append(f'<text x="{x}" y="{y + i * step}" font-size="{size}" {attrs} '
                   f'text-anchor="{anchor}">{esc(line)}</text>')
    return "\n".join(out)


def outlined(shapes, outline="#2b2520", width=1.6):
    """Draws every shape first as a dark silhouette, then the fills on top, so a
    sprite made of several pieces gets one clean outline."""
    back = []
    front = []
    for tag, attrs, fill in shapes:
        back.append(f'<{tag} {attrs} fill="{outline}" stroke="{outline}" '
                    f'stroke-width="{width}" stroke-linejoin="round"/>')
        front.append(f'<{tag} {attrs} fill="{fill}"/>')
    return "\n".join(back + front)


# ---------------------------------------------------------------- chicken
CHICKEN_DEFS = '''<defs>
<radialGradient id="hen" gradientUnits="userSpaceOnUse" cx="13" cy="13" r="13">
<stop offset="0" stop-color="#ffffff"/><stop offset="0.65" stop-color="#f1ede4"/>
<stop offset="1" stop-color="#c9bfae"/></radialGradient>
<linearGradient id="henwing" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="32">
<stop offset="0" stop-color="#fbf8f2"/><stop offset="1" stop-color="#d6cdbd"/></linearGradient>
</defs>'''


def chicken(wing_up):
    return CHICKEN_DEFS + chicken_body(wing_up)


def chicken_pieces(wing_up):
    body = [
        ("path", 'd="M8.5 17 C5 15 3 11 3.5 6.5 C5.5 8.5 7 9.5 9 10 C8.5 7.5 9 5.5 10.5 4 '
                 'C11.5 7 12.5 9.5 13.5 12 Z"', "url(#hen)"),
        ("ellipse", 'cx="15" cy="17.5" rx="9.5" ry="6.8"', "url(#hen)"),
        ("path", 'd="M18 14 L20 8 L26 9 L24.5 17 Z"', "url(#hen)"),
        ("circle", 'cx="22.6" cy="9.6" r="4.4"', "url(#hen)"),
    ]
    if wing_up:
        wing = ('path', 'd="M11.5 14.5 C8.5 10 7.5 6 9 2.2 C11.5 4.2 15 5 19 5.2 '
                        'C19.5 9 18 12.5 15.5 15 Z"', "url(#henwing)")
        quills = ('<path d="M10.2 4.8 C11.5 8 13 11 14.6 13.8 M13 5.4 C14 8.5 15 11 16.2 13.2 '
                  'M16 5.6 C16.5 8.5 16.8 10.5 17.2 12.2" stroke="#b5ab99" stroke-width="0.7" '
                  'fill="none"/>')
    else:
        wing = ('path', 'd="M11.5 15 C8.5 19 8 23.5 9.5 27.5 C12 26 15.5 24 19 22.5 '
                        'C19 19 17.5 16.5 15.5 15 Z"', "url(#henwing)")
        quills = ('<path d="M10.4 25.6 C12 22 13.5 19.5 15 16.6 M13.2 24.6 C14.5 21.5 15.5 19 '
                  '16.4 17 M16.2 23.2 C16.6 21 16.9 19.5 17.3 18" stroke="#b5ab99" '
                  'stroke-width="0.7" fill="none"/>')
    comb = [
        ("circle", 'cx="20.4" cy="5.6" r="1.7"', "#d8262b"),
        ("circle", 'cx="22.6" cy="4.6" r="1.9"', "#e3302f"),
        ("circle", 'cx="24.8" cy="5.5" r="1.7"', "#d8262b"),
        ("ellipse", 'cx="26" cy="14" rx="1.2" ry="1.9"', "#d8262b"),
    ]
    beak = [("path", 'd="M26.4 8.6 L30.8 10.4 L26.4 12.2 Z"', "#f6b420")]
    face = ('<circle cx="23.6" cy="9" r="1.05" fill="#1a1410"/>'
            '<circle cx="23.95" cy="8.65" r="0.35" fill="#ffffff"/>'
            '<path d="M26.6 10.4 L30 10.4" stroke="#b07a0c" stroke-width="0.5"/>')
    return body, wing, quills, comb, beak, face


def chicken_body(wing_up, dead=False):
    legs = ('<path d="M13 23 L12 28 L9.5 29.8 M12 28 L12.8 30.6 M18 23 L19 28 L17.6 30.6 '
            'M19 28 L21.6 29.6" stroke="#e08a12" stroke-width="1.5" stroke-linecap="round" '
            'stroke-linejoin="round" fill="none"/>')
    body, wing, quills, comb, beak, face = chicken_pieces(wing_up)
    if dead:
        face = ('<path d="M22.6 8 L24.6 10 M24.6 8 L22.6 10" stroke="#1a1410" stroke-width="0.9"/>')
    return legs + outlined(comb + beak + body + [wing]) + quills + face


# --------------------------------------------------------------- shot chicken
def feather(x, y, angle, length, colour="#f7f4ee"):
    return (f'<g transform="translate({x} {y}) rotate({angle})">'
            f'<path d="M0 0 C{length * 0.3:.1f} -2.6 {length * 0.75:.1f} -2.4 {length:.1f} 0 '
            f'C{length * 0.75:.1f} 2.4 {length * 0.3:.1f} 2.6 0 0 Z" fill="{colour}" '
            f'stroke="#6b6258" stroke-width="0.6"/>'
            f'<path d="M-1 0 L{length * 0.9:.1f} 0" stroke="#a89d8c" stroke-width="0.6"/></g>')


def chicken_shot():
    star = ('<path d="M16 5 L18.2 12 L25.5 9 L20.6 15 L27.5 19 L19.6 18.6 L20.5 26.5 L16 20.5 '
            'L11.5 26.5 L12.4 18.6 L4.5 19 L11.4 15 L6.5 9 L13.8 12 Z" fill="#ff9a1f" '
            'stroke="#c2361a" stroke-width="0.8" stroke-linejoin="round"/>'
            '<circle cx="16" cy="16" r="3.6" fill="#fff3b0"/>')
    feathers = "".join(feather(16 + 3.5 * math.cos(math.radians(a)), 16 + 3.5 * math.sin(math.radians(a)),
                               a, l) for a, l in
                       [(-100, 12), (-50, 11), (-5, 12.5), (40, 11), (85, 12), (130, 11.5),
                        (175, 12.5), (220, 11)])
    bits = ('<circle cx="27.5" cy="4.5" r="1.6" fill="#d8262b" stroke="#2b2520" stroke-width="0.6"/>'
            '<path d="M3 26.5 L6.4 27.8 L3.2 29.6 Z" fill="#f6b420" stroke="#2b2520" stroke-width="0.5"/>'
            '<circle cx="6" cy="5.5" r="0.9" fill="#fff"/><circle cx="28" cy="24" r="0.9" fill="#fff"/>'
            '<circle cx="24.5" cy="29" r="0.7" fill="#fff"/>')
    return star + feathers + bits


# ---------------------------------------------------------------- duck
DUCK_DEFS = '''<defs>
<linearGradient id="drake" gradientUnits="userSpaceOnUse" x1="0" y1="12" x2="0" y2="26">
<stop offset="0" stop-color="#b9b2a6"/><stop offset="1" stop-color="#7d766c"/></linearGradient>
<radialGradient id="dhead" gradientUnits="userSpaceOnUse" cx="6" cy="9" r="6">
<stop offset="0" stop-color="#3fbf6a"/><stop offset="1" stop-color="#0f5a2c"/></radialGradient>
<linearGradient id="dwing" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="32">
<stop offset="0" stop-color="#8a7b68"/><stop offset="1" stop-color="#5d5042"/></linearGradient>
</defs>'''


def duck_parts(wing_up):
    shapes = [
        ("path", 'd="M26 16 L31 13.5 L30.5 20 L26 21 Z"', "#3a3632"),
        ("ellipse", 'cx="18" cy="19" rx="10" ry="5.8"', "url(#drake)"),
        ("ellipse", 'cx="11.5" cy="19" rx="5" ry="5"', "#7a3a1f"),
        ("path", 'd="M4.5 10 L10 9 L13 16 L8 17 Z"', "url(#dhead)"),
        ("circle", 'cx="7" cy="10.2" r="4.4"', "url(#dhead)"),
        ("path", 'd="M3.4 9 L0.4 10.6 C0 11.6 0.6 12.6 1.6 12.6 L3.8 12.2 Z"', "#e6b62a"),
    ]
    if wing_up:
        wing = ("path", 'd="M14 16.5 C15.5 10.5 19 5 25 1.5 C26.5 6 25.5 11.5 22.5 16.5 Z"', "url(#dwing)")
        patch = '<path d="M16.2 13 C17.6 9.4 19.8 6.6 22.4 4.6 L23.4 7.4 C21 9.4 19.2 11.8 18 14.6 Z" fill="#2f4fb8"/>'
    else:
        wing = ("path", 'd="M14 19.5 C15.5 24.5 19 28.5 25 31 C26.5 27 25.5 22.5 22.5 19.5 Z"', "url(#dwing)")
        patch = '<path d="M16.4 22.4 C17.8 25.6 20 27.8 22.6 29.2 L23.6 26.6 C21.2 25 19.4 23.2 18.2 21 Z" fill="#2f4fb8"/>'
    collar = '<path d="M5.2 14.2 C7 15.4 9.6 15.2 11.2 13.8" stroke="#ffffff" stroke-width="1.1" fill="none"/>'
    tailcurl = '<path d="M27 16 C28 14.5 29.5 14.8 29 16.2" stroke="#151515" stroke-width="0.8" fill="none"/>'
    return shapes, wing, patch, collar + tailcurl


def duck(wing_up):
    shapes, wing, patch, extra = duck_parts(wing_up)
    eye = '<circle cx="5.8" cy="9.4" r="0.95" fill="#0c0c0c"/><circle cx="5.5" cy="9.1" r="0.3" fill="#fff"/>'
    feet = '<path d="M22 24 L24 26.5 L26.4 26 M21 24.2 L22.6 27" stroke="#e88a18" stroke-width="1.2" stroke-linecap="round" fill="none"/>'
    return DUCK_DEFS + feet + outlined(shapes + [wing]) + patch + extra + eye


def duck_shot():
    shapes, wing, patch, extra = duck_parts(False)
    eye = '<path d="M4.7 8.3 L6.9 10.5 M6.9 8.3 L4.7 10.5" stroke="#0c0c0c" stroke-width="0.9"/>'
    body = (f'<g transform="rotate(200 16 17) translate(0 1)">{outlined(shapes + [wing])}{patch}{extra}{eye}</g>')
    bits = (feather(3, 27, -30, 6, "#8a7b68") + feather(26, 4, 150, 6, "#b9b2a6") +
            feather(29, 25, -140, 5, "#7a3a1f") + feather(3, 4, 40, 5, "#8a7b68"))
    stars = ('<path d="M7 21 L8 22.6 L9.8 22.4 L8.6 23.7 L9.2 25.5 L7.6 24.6 L6 25.5 L6.4 23.7 L5.2 22.4 L7 22.6 Z" '
             'fill="#ffd84a"/>')
    return DUCK_DEFS + body + bits + stars


# ---------------------------------------------------------------- muzzle flash
FLASH_DEFS = '''<defs>
<radialGradient id="fire" gradientUnits="userSpaceOnUse" cx="0" cy="-7" r="22">
<stop offset="0" stop-color="#ffffff"/><stop offset="0.25" stop-color="#fff6a0"/>
<stop offset="0.55" stop-color="#ffc02a"/><stop offset="1" stop-color="#ff4a00"/></radialGradient>
</defs>'''

FLAME = ('<path d="M0 0 C-5 -4 -6 -9 -4 -14 L-9 -20 L-2.5 -17.5 L0 -29 L2.5 -17.5 L9 -20 L4 -14 '
         'C6 -9 5 -4 0 0 Z" fill="url(#fire)" stroke="#ff6a00" stroke-width="0.8" '
         'stroke-linejoin="round" fill-opacity="0.95"/>'
         '<path d="M-1 -3 L-11 -9 L-4 -7 Z M1 -3 L11 -9 L4 -7 Z" fill="#ffb020"/>'
         '<ellipse cx="0" cy="-9" rx="2.4" ry="6" fill="#ffffff"/>'
         '<circle cx="-7" cy="-25" r="1.2" fill="#fff2a0"/><circle cx="6.5" cy="-26" r="1.1" fill="#fff2a0"/>'
         '<circle cx="-10.5" cy="-14" r="1" fill="#ffe070"/><circle cx="11" cy="-15" r="1" fill="#ffe070"/>')

# muzzle point inside each 32 x 32 flash picture and the angle it points to
FLASHES = {
    "flashleft.svg": ((4, 29), 45),     # up and to the right
    "flashmiddle.svg": ((16, 31), 0),   # straight up
    "flashright.svg": ((28, 29), -45),  # up and to the left
}
# where the flash pictures stand on the field (field coordinates)
FLASH_AT = {"flashleft.svg": (92, 181), "flashmiddle.svg": (306, 178), "flashright.svg": (521, 179)}


def flash(name):
    (x, y), angle = FLASHES[name]
    return FLASH_DEFS + f'<g transform="translate({x} {y}) rotate({angle})">{FLAME}</g>'


# ---------------------------------------------------------------- lights
def light():
    return ('<defs><radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="4.2" cy="4" r="5">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.35" stop-color="#fff38a"/>'
            '<stop offset="0.75" stop-color="#ff9d1a"/><stop offset="1" stop-color="#e0401a"/>'
            '</radialGradient></defs>'
            '<circle cx="5" cy="5" r="4.6" fill="#3a3d4a"/>'
            '<circle cx="5" cy="5" r="3.7" fill="url(#glow)"/>'
            '<circle cx="3.8" cy="3.6" r="1" fill="#ffffff"/>')


def light_broken():
    return ('<circle cx="5" cy="5" r="4.6" fill="#3a3d4a"/>'
            '<circle cx="5" cy="5" r="3.7" fill="#15161c"/>'
            '<path d="M1.6 3.6 L4 4.6 L3 1.6 L5.4 4 L6.8 1.8 L6.2 4.6 L8.6 4.2 L6.4 5.8 L8.4 8 '
            'L5.4 6.6 L4.6 8.6 L4 6.2 L1.6 7.2 L3.2 5.4 Z" fill="#6f7a8c" stroke="#a9b4c6" '
            'stroke-width="0.4" stroke-linejoin="round"/>'
            '<circle cx="5" cy="5.2" r="0.9" fill="#2a2c34"/>')


# ---------------------------------------------------------------- field
def stars(rng, count, w, h, avoid=None):
    out = []
    for _ in range(count):
        x, y = rng.uniform(2, w - 2), rng.uniform(2, h)
        if avoid and avoid(x, y):
            continue
        r = rng.choice([0.5, 0.6, 0.7, 0.8, 1.0, 1.2])
        o = rng.uniform(0.45, 1.0)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="#ffffff" fill-opacity="{o:.2f}"/>')
    return "".join(out)


FIELD_DEFS = '''<defs>
<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="130">
<stop offset="0" stop-color="#03061a"/><stop offset="0.6" stop-color="#0c1640"/>
<stop offset="1" stop-color="#2a3a6e"/></linearGradient>
<linearGradient id="ground" gradientUnits="userSpaceOnUse" x1="0" y1="126" x2="0" y2="241">
<stop offset="0" stop-color="#1b2b1c"/><stop offset="1" stop-color="#070d08"/></linearGradient>
<radialGradient id="moonglow" gradientUnits="userSpaceOnUse" cx="566" cy="40" r="44">
<stop offset="0" stop-color="#cfd8ff" stop-opacity="0.45"/><stop offset="1" stop-color="#cfd8ff" stop-opacity="0"/></radialGradient>
<radialGradient id="moon" gradientUnits="userSpaceOnUse" cx="560" cy="34" r="20">
<stop offset="0" stop-color="#fffbe8"/><stop offset="1" stop-color="#d9d2b0"/></radialGradient>
<linearGradient id="coat" gradientUnits="userSpaceOnUse" x1="0" y1="218" x2="0" y2="241">
<stop offset="0" stop-color="#5a6f96"/><stop offset="1" stop-color="#1c2538"/></linearGradient>
<linearGradient id="barrel" gradientUnits="userSpaceOnUse" x1="0" y1="200" x2="0" y2="241">
<stop offset="0" stop-color="#8a94a8"/><stop offset="1" stop-color="#2c3038"/></linearGradient>
</defs>'''


def shooter(muzzle, angle, head_dx):
    """A farmer seen from behind at the foot of the field, gun at the shoulder;
    the gun's muzzle ends exactly where the flash picture starts."""
    mx, my = muzzle
    a = math.radians(angle)
    dx, dy = math.sin(a), -math.cos(a)  # direction the gun points
    length = 24
    bx, by = mx - dx * length, my - dy * length  # butt end, on the shoulder
    hx, hy = bx + head_dx, by - 3               # head beside the gun
    parts = []
    # shoulders and body (run off the bottom edge)
    parts.append(f'<path d="M{hx - 22:.1f} 241 C{hx - 21:.1f} {hy + 10:.1f} {hx - 13:.1f} {hy + 5:.1f} {hx:.1f} {hy + 5:.1f} '
                 f'C{hx + 13:.1f} {hy + 5:.1f} {hx + 21:.1f} {hy + 10:.1f} {hx + 22:.1f} 241 Z" fill="url(#coat)" '
                 f'stroke="#07050a" stroke-width="1"/>')
    # gun: stock and barrel
    parts.append(f'<path d="M{bx:.1f} {by:.1f} L{mx:.1f} {my:.1f}" stroke="#0b0b0e" stroke-width="4.2" stroke-linecap="round"/>')
    parts.append(f'<path d="M{bx:.1f} {by:.1f} L{mx:.1f} {my:.1f}" stroke="url(#barrel)" stroke-width="2.2" stroke-linecap="butt"/>')
    sx, sy = bx + dx * 9, by + dy * 9
    parts.append(f'<path d="M{bx - dx * 3:.1f} {by - dy * 3:.1f} L{sx:.1f} {sy:.1f}" stroke="#5a3418" stroke-width="4.6" stroke-linecap="round"/>')
    # arm reaching to the fore-end
    fx, fy = bx + dx * 15, by + dy * 15
    side = 1 if head_dx < 0 else -1
    parts.append(f'<path d="M{hx + side * 11:.1f} {hy + 9:.1f} C{hx + side * 13:.1f} {hy + 2:.1f} {fx:.1f} {fy + 5:.1f} {fx:.1f} {fy:.1f}" '
                 f'stroke="#2a1f18" stroke-width="4" stroke-linecap="round" fill="none"/>')
    # head with straw hat
    parts.append(f'<path d="M{hx - 4:.1f} {hy + 4:.1f} L{hx + 4:.1f} {hy + 4:.1f} L{hx + 3:.1f} {hy + 8:.1f} L{hx - 3:.1f} {hy + 8:.1f} Z" fill="#8a2a1a"/>')
    parts.append(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="6.5" fill="#3a281c"/>')
    parts.append(f'<ellipse cx="{hx:.1f}" cy="{hy - 4:.1f}" rx="13.5" ry="3.8" fill="#b8944a" stroke="#4a3818" stroke-width="0.9"/>')
    parts.append(f'<path d="M{hx - 7:.1f} {hy - 4.5:.1f} C{hx - 7:.1f} {hy - 13:.1f} {hx + 7:.1f} {hy - 13:.1f} {hx + 7:.1f} {hy - 4.5:.1f} Z" '
                 f'fill="#d4b062" stroke="#4a3818" stroke-width="0.9"/>')
    parts.append(f'<path d="M{hx - 7:.1f} {hy - 6.5:.1f} L{hx + 7:.1f} {hy - 6.5:.1f}" stroke="#8a2a1a" stroke-width="1.6"/>')
    return "".join(parts)


def muzzle_points():
    out = {}
    for name, ((x, y), angle) in FLASHES.items():
        fx, fy = FLASH_AT[name]
        out[name] = ((fx + x, fy + y), angle)
    return out


def field_scene(egg):
    rng = random.Random(1995)
    parts = [FIELD_DEFS]
    parts.append('<rect x="0" y="0" width="640" height="241" fill="url(#sky)"/>')
    parts.append(stars(rng, 110, 640, 120))
    parts.append('<circle cx="566" cy="40" r="44" fill="url(#moonglow)"/>')
    parts.append('<circle cx="560" cy="36" r="17" fill="url(#moon)"/>'
                 '<circle cx="554" cy="31" r="3" fill="#cfc7a4" fill-opacity="0.6"/>'
                 '<circle cx="566" cy="42" r="4" fill="#cfc7a4" fill-opacity="0.5"/>'
                 '<circle cx="563" cy="28" r="1.8" fill="#cfc7a4" fill-opacity="0.5"/>')
    # far hills
    parts.append('<path d="M0 124 C60 112 110 116 170 121 C230 126 280 110 350 112 C420 114 470 124 530 118 '
                 'C580 113 610 116 640 120 L640 140 L0 140 Z" fill="#111c30"/>')
    # ground
    parts.append('<path d="M0 128 C120 124 240 130 330 127 C450 123 540 129 640 126 L640 241 L0 241 Z" fill="url(#ground)"/>')
    # furrows running to a point beyond the horizon
    rows = []
    for i in range(-9, 10):
        x0 = 320 + i * 90
        rows.append(f'M{320 + i * 9} 130 L{x0} 241')
    parts.append(f'<path d="{" ".join(rows)}" stroke="#2a452a" stroke-width="1.2" stroke-opacity="0.6" fill="none"/>')
    # barn and silo on the left horizon
    parts.append('<path d="M22 128 L22 100 L40 86 L58 100 L58 128 Z" fill="#3a1412" stroke="#12060a" stroke-width="1"/>'
                 '<path d="M18 102 L40 83 L62 102" stroke="#5a2420" stroke-width="2.4" fill="none"/>'
                 '<rect x="34" y="108" width="12" height="20" fill="#1e0a08"/>'
                 '<path d="M34 108 L46 128 M46 108 L34 128" stroke="#6a3028" stroke-width="1"/>'
                 '<rect x="36" y="93" width="8" height="7" fill="#ffd35a"/>'
                 '<rect x="64" y="92" width="12" height="36" fill="#39404e" stroke="#12141a" stroke-width="1"/>'
                 '<path d="M64 92 C64 84 76 84 76 92 Z" fill="#4a5262" stroke="#12141a" stroke-width="1"/>')
    # trees on the right horizon
    for x, s in [(420, 1.0), (438, 0.8), (612, 1.1)]:
        parts.append(f'<path d="M{x} {127} L{x} {127 - 10 * s:.1f}" stroke="#0a0f0a" stroke-width="2"/>'
                     f'<ellipse cx="{x}" cy="{127 - 16 * s:.1f}" rx="{8 * s:.1f}" ry="{10 * s:.1f}" fill="#0c1a12"/>')
    # fence across the middle ground
    posts = " ".join(f"M{x} 150 L{x} 163" for x in range(110, 300, 24))
    posts2 = " ".join(f"M{x} 148 L{x} 161" for x in range(380, 600, 24))
    parts.append(f'<path d="{posts} {posts2}" stroke="#4a3a2a" stroke-width="2.4"/>'
                 '<path d="M106 153 L302 155 M106 159 L302 160 M376 151 L598 150 M376 157 L598 156" '
                 'stroke="#5a4632" stroke-width="1.4"/>')
    if egg:
        parts.append(egg_base())
    for name, (m, angle) in muzzle_points().items():
        parts.append(shooter(m, angle, {45: -10, 0: -11, -45: 10}[angle]))
    return "\n".join(parts)


# The egg outline: four cubic curves. The band is drawn under the fourteen lights,
# which stand at x 176..313, y 88..105 of the field.
EGG = [((245, 14), (312, 14), (352, 80), (352, 124)),
       ((352, 124), (352, 172), (308, 200), (245, 200))]


def bez(p, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = p
    u = 1 - t
    return (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
            u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)


def egg_half_width(y):
    best = None
    for seg in EGG:
        for i in range(2001):
            px, py = bez(seg, i / 2000)
            if best is None or abs(py - y) < abs(best[1] - y):
                best = (px, py)
    return best[0] - 245


LIGHTS = [(176, 288), (192, 288), (208, 288), (224, 296), (240, 288), (256, 288), (272, 288),
          (288, 296), (304, 288), (208, 296), (240, 296), (176, 296), (272, 296), (304, 296)]


def egg_base():
    p = ['''<defs>
<radialGradient id="shell" gradientUnits="userSpaceOnUse" cx="210" cy="60" r="170">
<stop offset="0" stop-color="#f4efdc"/><stop offset="0.5" stop-color="#c9bf9f"/>
<stop offset="1" stop-color="#4e4636"/></radialGradient>
<linearGradient id="band" gradientUnits="userSpaceOnUse" x1="0" y1="80" x2="0" y2="116">
<stop offset="0" stop-color="#9aa4bc"/><stop offset="0.15" stop-color="#3c4256"/>
<stop offset="0.85" stop-color="#22263a"/><stop offset="1" stop-color="#7a84a0"/></linearGradient>
<linearGradient id="leg" gradientUnits="userSpaceOnUse" x1="0" y1="170" x2="0" y2="214">
<stop offset="0" stop-color="#7a84a0"/><stop offset="1" stop-color="#2a2e3c"/></linearGradient>
<radialGradient id="beacon" gradientUnits="userSpaceOnUse" cx="245" cy="5" r="9">
<stop offset="0" stop-color="#ff6a5a" stop-opacity="0.9"/><stop offset="1" stop-color="#ff2a1a" stop-opacity="0"/></radialGradient>
</defs>''']
    # landing legs
    p.append('<path d="M170 168 L140 210 M320 168 L350 210 M245 190 L245 214" stroke="url(#leg)" stroke-width="6" stroke-linecap="round"/>'
             '<path d="M130 211 L150 211 M340 211 L360 211 M235 215 L255 215" stroke="#5a6278" stroke-width="4" stroke-linecap="round"/>')
    (x0, y0), c1, c2, e = EGG[0]
    _, c3, c4, e2 = EGG[1]
    right = f"M{x0} {y0} C{c1[0]} {c1[1]} {c2[0]} {c2[1]} {e[0]} {e[1]} C{c3[0]} {c3[1]} {c4[0]} {c4[1]} {e2[0]} {e2[1]}"
    left = (f"C{490 - c4[0]} {c4[1]} {490 - c3[0]} {c3[1]} {490 - e[0]} {e[1]} "
            f"C{490 - c2[0]} {c2[1]} {490 - c1[0]} {c1[1]} {x0} {y0} Z")
    p.append(f'<path d="{right} {left}" fill="url(#shell)" stroke="#1a1814" stroke-width="1.5"/>')
    rng = random.Random(7)
    specks = []
    for _ in range(70):
        y = rng.uniform(14, 192)
        hw = egg_half_width(y) - 6
        if 78 < y < 118 or hw < 4:
            continue
        x = 245 + rng.uniform(-hw, hw)
        specks.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rng.uniform(0.8, 2.2):.1f}" ry="{rng.uniform(0.6, 1.5):.1f}" fill="#7a6a4a" fill-opacity="0.55"/>')
    p.append("".join(specks))
    # band following the shell's outline, slightly curved as a ring around it
    top, bottom = 80, 116
    wt, wb = egg_half_width(top), egg_half_width(bottom)
    p.append(f'<path d="M{245 - wt:.1f} {top} Q245 {top + 6} {245 + wt:.1f} {top} L{245 + wb:.1f} {bottom} '
             f'Q245 {bottom + 6} {245 - wb:.1f} {bottom} Z" fill="url(#band)" stroke="#10121a" stroke-width="1.2"/>')
    rivets = " ".join(f"M{x} {y} l0.1 0" for x in range(150, 345, 12) for y in (84, 112)
                      if abs(x - 245) < min(wt, wb) - 4)
    p.append(f'<path d="{rivets}" stroke="#c8d0e0" stroke-width="1.6" stroke-linecap="round"/>')
    # sockets under each light (field y = form y - 200)
    for x, y in LIGHTS:
        p.append(f'<circle cx="{x + 5}" cy="{y - 200 + 5}" r="5.3" fill="#0c0d14" stroke="#5a6278" stroke-width="0.8"/>')
    # antenna with a beacon
    p.append('<path d="M245 15 L245 5" stroke="#5a6278" stroke-width="2"/>'
             '<circle cx="245" cy="5" r="9" fill="url(#beacon)"/><circle cx="245" cy="5" r="2.4" fill="#ff3a2a"/>')
    # portholes
    for x, y in [(205, 56), (245, 48), (285, 56), (200, 150), (245, 158), (290, 150)]:
        p.append(f'<circle cx="{x}" cy="{y}" r="5.5" fill="#2a2e3c" stroke="#8a92a8" stroke-width="1.2"/>'
                 f'<circle cx="{x}" cy="{y}" r="3.6" fill="#7cf0a0" fill-opacity="0.85"/>')
    return "\n".join(p)


def kestavor_game_form():
    write(KESTAVOR, "chicken1.svg", 32, 32, chicken(True))
    write(KESTAVOR, "chicken2.svg", 32, 32, chicken(False))
    write(KESTAVOR, "chickenshot.svg", 32, 32, chicken_shot())
    write(KESTAVOR, "duck1.svg", 32, 32, duck(True))
    write(KESTAVOR, "duck2.svg", 32, 32, duck(False))
    write(KESTAVOR, "duckshot.svg", 32, 32, duck_shot())
    for name in FLASHES:
        write(KESTAVOR, name, 32, 32, flash(name))
    write(KESTAVOR, "light.svg", 10, 10, light())
    write(KESTAVOR, "lightbroken.svg", 10, 10, light_broken())
    write(KESTAVOR, "field.svg", 640, 241, field_scene(False))
    write(KESTAVOR, "eggbase.svg", 640, 241, field_scene(True))




# ---------------------------------------------------------------- vumo
RED, BLUE = "#e0201c", "#1c3ad8"


def dots_and_lines(x0, y0, step, cols, rows, lines, boxes, dot_r):
    """A small board: lines as (column, row, 'h'|'v', colour), boxes as
    (column, row, colour, letter)."""
    out = []
    for c, r, colour, letter in boxes:
        out.append(f'<rect x="{x0 + c * step}" y="{y0 + r * step}" width="{step}" height="{step}" '
                   f'fill="{colour}" fill-opacity="0.28"/>')
        if letter:
            out.append(f'<text x="{x0 + c * step + step / 2}" y="{y0 + r * step + step * 0.72:.1f}" '
                       f'font-size="{step * 0.62:.1f}" {SANS} fill="{colour}" text-anchor="middle">{letter}</text>')
    for c, r, d, colour in lines:
        x, y = x0 + c * step, y0 + r * step
        x2, y2 = (x + step, y) if d == "h" else (x, y + step)
        out.append(f'<path d="M{x} {y} L{x2} {y2}" stroke="{colour}" stroke-width="{dot_r * 1.3:.1f}" '
                   f'stroke-linecap="round"/>')
    for c in range(cols + 1):
        for r in range(rows + 1):
            out.append(f'<circle cx="{x0 + c * step}" cy="{y0 + r * step}" r="{dot_r}" fill="#202020"/>')
    return "".join(out)


def vumo_icon():
    lines = [(0, 0, "h", RED), (0, 0, "v", BLUE), (1, 0, "v", RED), (0, 1, "h", BLUE),
             (1, 0, "h", BLUE), (2, 0, "v", BLUE), (1, 1, "h", RED), (1, 1, "v", RED), (2, 1, "v", BLUE),
             (0, 1, "v", RED), (0, 2, "h", BLUE)]
    boxes = [(0, 0, RED, ""), (1, 0, BLUE, ""), (0, 1, BLUE, "")]
    return ('<defs><linearGradient id="paper" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="32" y2="32">'
            '<stop offset="0" stop-color="#fffdf2"/><stop offset="1" stop-color="#e6dfc4"/></linearGradient></defs>'
            '<rect x="1" y="1" width="30" height="30" rx="4" fill="url(#paper)" stroke="#5a5240" stroke-width="1"/>'
            + dots_and_lines(6, 6, 10, 2, 2, lines, boxes, 1.6))


def vumo_about():
    rules = "".join(f'<path d="M3 {y} L74 {y}" stroke="#9cc0ea" stroke-width="0.8"/>' for y in range(14, 88, 8))
    lines = [(0, 0, "h", RED), (0, 0, "v", BLUE), (1, 0, "v", RED), (0, 1, "h", BLUE), (1, 0, "h", BLUE),
             (2, 0, "v", RED), (2, 0, "h", RED), (3, 0, "v", BLUE), (1, 1, "h", RED), (2, 1, "h", BLUE),
             (0, 1, "v", RED), (1, 1, "v", BLUE), (0, 2, "h", RED), (2, 1, "v", RED), (3, 1, "v", BLUE),
             (1, 2, "h", BLUE), (0, 2, "v", BLUE), (2, 2, "v", RED), (0, 3, "h", RED), (3, 2, "v", RED)]
    boxes = [(0, 0, RED, "R"), (1, 0, BLUE, "B"), (2, 0, RED, "R"), (0, 1, RED, "R"), (1, 1, BLUE, "B")]
    drawing = ('<path d="M34 76 L43 76" stroke="#1c3ad8" stroke-width="2.2" stroke-linecap="round"/>')
    pencil = ('<g transform="translate(43.5 76.5) rotate(32)">'
              '<path d="M0 0 L-4.5 10 L4.5 10 Z" fill="#e8c89a"/>'
              '<path d="M0 0 L-1.6 3.6 L1.6 3.6 Z" fill="#2a2a2a"/>'
              '<rect x="-4.5" y="10" width="9" height="22" fill="#f2c21b"/>'
              '<rect x="-1.5" y="10" width="3" height="22" fill="#ffd84a"/>'
              '<rect x="-4.5" y="32" width="9" height="4" fill="#b8bcc4"/>'
              '<rect x="-4.5" y="36" width="9" height="5" rx="2" fill="#e88aa0"/>'
              '<path d="M-4.5 10 L4.5 10 L4.5 41 L-4.5 41 Z" fill="none" stroke="#6a5010" stroke-width="0.8"/>'
              '</g>')
    title = (f'<text x="38.5" y="128" font-size="15" {SANS} text-anchor="middle">'
             f'<tspan fill="#ff5a4a">Vu</tspan><tspan fill="#6a8aff">mo</tspan></text>')
    return ('<path d="M2 3 L75 2 L74 88 L3 89 Z" fill="#fbfbf4" stroke="#7a7a70" stroke-width="1"/>'
            + rules + '<path d="M13 3 L13 89" stroke="#e86a6a" stroke-width="0.9"/>'
            + dots_and_lines(18, 12, 16, 3, 4, lines, boxes, 1.7) + drawing + pencil + title)


def vumo_art():
    write(VUMO, "icon.svg", 32, 32, vumo_icon())
    write(VUMO, "about.svg", 77, 133, vumo_about())


# ---------------------------------------------------------------- pages
AUTHOR = "Tamsin Varga"
MAKER = "Quendar Software"
TITLE = "Chicken Kestavor"


def hen(x, y, scale, wing_up=True, angle=0, flip=False, dead=False):
    """The game's chicken, drawn at (x, y) (top-left of its 32 x 32 box) and scaled."""
    sx = -scale if flip else scale
    shift = " translate(-32 0)" if flip else ""
    return (f'<g transform="translate({x} {y}) rotate({angle} {16 * scale} {16 * scale}) scale({sx} {scale}){shift}">'
            f'{chicken_body(wing_up, dead)}</g>')


def night_defs(top="#04071c", bottom="#23336a"):
    return (f'<linearGradient id="night" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="300">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def caption_box(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="#f6eed4" fill-opacity="0.93" '
            f'stroke="#6a4a20" stroke-width="2"/>')


def egg_ship(cx, cy, s):
    """The chickens' egg ship in flight: the egg of the last wave, small."""
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            '<ellipse cx="0" cy="0" rx="30" ry="38" fill="url(#shellp)" stroke="#1a1814" stroke-width="1.5"/>'
            '<path d="M-29.5 -4 Q0 2 29.5 -4 L29 8 Q0 14 -29 8 Z" fill="#2c3044" stroke="#10121a" stroke-width="1"/>'
            + "".join(f'<circle cx="{x}" cy="{3 + (x % 2)}" r="2.6" fill="#ffd35a"/>' for x in range(-22, 24, 8))
            + '<path d="M0 -38 L0 -46" stroke="#5a6278" stroke-width="2"/><circle cx="0" cy="-47" r="2.4" fill="#ff3a2a"/>'
            '</g>')


SHELL_DEF = ('<radialGradient id="shellp" gradientUnits="userSpaceOnUse" cx="-10" cy="-16" r="50">'
             '<stop offset="0" stop-color="#f4efdc"/><stop offset="0.55" stop-color="#c9bf9f"/>'
             '<stop offset="1" stop-color="#5a5040"/></radialGradient>')


def page_stars(seed, count, h=300):
    return stars(random.Random(seed), count, 400, h)


def splash_maker():
    body = [f'<defs>{night_defs("#1a0c2e", "#3a1a4e")}'
            '<radialGradient id="sun" gradientUnits="userSpaceOnUse" cx="200" cy="110" r="70">'
            '<stop offset="0" stop-color="#ffe9a0"/><stop offset="0.6" stop-color="#ffb43a"/>'
            '<stop offset="1" stop-color="#ff7a1a" stop-opacity="0"/></radialGradient></defs>',
            '<rect width="400" height="300" fill="url(#night)"/>', page_stars(11, 50),
            '<circle cx="200" cy="110" r="70" fill="url(#sun)"/>',
            # the maker's mark: a Q made of a ring with a feather for its tail
            '<circle cx="200" cy="104" r="34" fill="none" stroke="#3a1a4e" stroke-width="14"/>'
            '<circle cx="200" cy="104" r="34" fill="none" stroke="#fff6dc" stroke-width="9"/>'
            '<path d="M214 124 C226 134 240 142 258 146 C246 136 236 126 226 114 Z" fill="#fff6dc" stroke="#3a1a4e" stroke-width="2"/>'
            '<path d="M218 124 L250 143" stroke="#c89a4a" stroke-width="1.2"/>',
            f'<text x="200" y="192" font-size="34" {SERIF} fill="#fff6dc" text-anchor="middle">Quendar</text>',
            f'<text x="200" y="218" font-size="18" {SANS} fill="#ffc45a" text-anchor="middle" letter-spacing="6">SOFTWARE</text>',
            f'<text x="200" y="252" font-size="13" {SANS} fill="#d8c8f0" text-anchor="middle">presents</text>',
            '<path d="M0 286 L400 286" stroke="#ffb43a" stroke-width="2"/>']
    return "\n".join(body)


def splash_author():
    body = [f'<defs>{night_defs()}{CHICKEN_DEFS[6:-7]}</defs>',
            '<rect width="400" height="300" fill="url(#night)"/>', page_stars(12, 60),
            '<path d="M0 250 C100 240 300 246 400 238 L400 300 L0 300 Z" fill="#16261a"/>',
            hen(150, 20, 3.0),
            f'<text x="200" y="146" font-size="26" {SERIF} fill="#ffffff" text-anchor="middle">{TITLE}</text>',
            f'<text x="200" y="176" font-size="14" {SANS} fill="#ffd35a" text-anchor="middle">a game by</text>',
            f'<text x="200" y="202" font-size="20" {SANS} fill="#ffffff" text-anchor="middle">{AUTHOR}</text>',
            f'<text x="252" y="236" font-size="11" {SANS} fill="#b8c4e8" text-anchor="middle">idea, pictures, sounds and code</text>',
            f'<text x="252" y="252" font-size="11" {SANS} fill="#b8c4e8" text-anchor="middle">{MAKER}, 1995</text>']
    return "\n".join(body)


STORY = [
    ("October 30, 1995",
     ["Far beyond the moon, the hens of the planet",
      "Kestavor have had enough of laying eggs for",
      "others. Tonight their great egg ship leaves",
      "orbit and turns toward the earth."]),
    ("November 2, 1995",
     ["Strange lights hang over the farms of Dry",
      "Creek County. Every chicken for miles stands",
      "still and stares at the sky. Down at the farm",
      "the folks load their shotguns and wait."]),
    ("November 3, 1995, 11:58 pm",
     ["The sky opens. Chickens drop by the hundred",
      "onto the fields. If thirty of them land, the",
      "earth is theirs. Grab your gun, and keep an",
      "eye on the gauge: it counts every landing!"]),
]


def story_text(n):
    date, lines = STORY[n]
    return (caption_box(10, 8, 380, 112)
            + f'<text x="24" y="32" font-size="15" {SERIF} fill="#8a1a12">{date}</text>'
            + text_lines(lines, 24, 54, 12.5, 18, f'{SANS} fill="#2a1c10"'))


def story_page(n):
    defs = (f'<defs>{night_defs()}{SHELL_DEF}{CHICKEN_DEFS[6:-7]}'
            '<linearGradient id="beam" gradientUnits="userSpaceOnUse" x1="0" y1="180" x2="0" y2="238">'
            '<stop offset="0" stop-color="#fff3a0" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ffe866" stop-opacity="0.2"/></linearGradient></defs>')
    art = ['<rect width="400" height="300" fill="url(#night)"/>', page_stars(20 + n, 70)]
    if n == 0:
        art += ['<circle cx="320" cy="250" r="110" fill="#1e5aa8"/>'
                '<path d="M262 176 C282 166 300 182 318 172 C336 164 352 170 360 184 C366 198 350 206 356 222 '
                'C362 238 336 246 322 236 C306 226 296 242 280 236 C262 228 270 210 256 202 C244 194 248 182 262 176 Z" '
                'fill="#2f8a3c"/>'
                '<path d="M236 262 C250 252 268 262 276 276 C284 292 270 306 254 300 C238 294 226 276 236 262 Z" fill="#2f8a3c"/>'
                '<path d="M372 262 C386 256 396 266 392 280 C388 292 372 294 366 282 C362 274 364 266 372 262 Z" fill="#2f8a3c"/>'
                '<circle cx="320" cy="250" r="110" fill="none" stroke="#8ac4ff" stroke-width="3" stroke-opacity="0.5"/>',
                '<circle cx="60" cy="180" r="26" fill="#d9d2b0"/><circle cx="52" cy="172" r="5" fill="#bdb594"/>'
                '<circle cx="68" cy="190" r="6" fill="#bdb594"/>',
                '<path d="M86 204 L188 150 L196 172 Z" fill="#ffb43a" fill-opacity="0.5"/>'
                '<path d="M130 188 L190 156 L194 168 Z" fill="#fff3a0" fill-opacity="0.7"/>',
                egg_ship(200, 160, 0.95)]
    elif n == 1:
        art += ['<path d="M0 236 C120 228 260 234 400 226 L400 300 L0 300 Z" fill="#16261a"/>',
                '<path d="M250 236 L250 196 L280 176 L310 196 L310 236 Z" fill="#3a1412" stroke="#12060a" stroke-width="1.5"/>'
                '<rect x="272" y="204" width="16" height="32" fill="#1e0a08"/><rect x="274" y="184" width="12" height="9" fill="#ffd35a"/>',
                egg_ship(120, 160, 0.6), egg_ship(330, 148, 0.35),
                '<path d="M112 180 L128 180 L170 238 L70 238 Z" fill="url(#beam)"/>']
        for i, x in enumerate([40, 78, 150, 196]):
            art.append(hen(x, 226, 1.2, wing_up=False, angle=-20, flip=i % 2 == 1))
    else:
        art += ['<path d="M0 250 C120 242 260 248 400 240 L400 300 L0 300 Z" fill="#16261a"/>',
                egg_ship(330, 146, 0.45)]
        rng = random.Random(5)
        for i in range(9):
            art.append(hen(20 + i * 40 + rng.uniform(-8, 8), 128 + rng.uniform(0, 100), rng.uniform(0.9, 1.3),
                           wing_up=i % 2 == 0, angle=rng.uniform(-25, 25), flip=rng.random() < 0.4))
    return "\n".join([defs] + art + [story_text(n), PAGE_EDGE])


PAGE_EDGE = '<rect x="1" y="1" width="398" height="298" fill="none" stroke="#c89a4a" stroke-width="2"/>'


def black_band(x, y, w, h):
    return (f'<rect x="{x - 3}" y="{y - 3}" width="{w + 6}" height="{h + 6}" rx="4" fill="#c89a4a"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#000000"/>')


def title_page():
    defs = f'<defs>{night_defs()}{CHICKEN_DEFS[6:-7]}</defs>'
    return "\n".join([
        defs, '<rect width="400" height="300" fill="url(#night)"/>', page_stars(31, 50),
        hen(18, 20, 2.2), hen(318, 20, 2.2, wing_up=False, flip=True),
        f'<text x="200" y="62" font-size="40" {SERIF} fill="#8a1a12" text-anchor="middle">Chicken</text>',
        f'<text x="200" y="60" font-size="40" {SERIF} fill="#fff3c0" text-anchor="middle">Chicken</text>',
        f'<text x="200" y="117" font-size="40" {SERIF} fill="#8a1a12" text-anchor="middle">Kestavor</text>',
        f'<text x="200" y="115" font-size="40" {SERIF} fill="#ffc43a" text-anchor="middle">Kestavor</text>',
        f'<text x="200" y="144" font-size="12" {SANS} fill="#b8c4e8" text-anchor="middle">Version 1.1</text>',
        black_band(40, 160, 320, 120), PAGE_EDGE])


def frame_background():
    defs = ('<defs><linearGradient id="wood" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="480">'
            '<stop offset="0" stop-color="#6a1c14"/><stop offset="0.5" stop-color="#8a2a1a"/>'
            '<stop offset="1" stop-color="#5a1810"/></linearGradient>'
            '<linearGradient id="inner" gradientUnits="userSpaceOnUse" x1="0" y1="60" x2="0" y2="450">'
            '<stop offset="0" stop-color="#0c1640"/><stop offset="1" stop-color="#1c2c5c"/></linearGradient></defs>')
    boards = "".join(f'<path d="M0 {y} L640 {y}" stroke="#4a120c" stroke-width="1.5"/>' for y in range(16, 480, 24))
    words = f"{TITLE.upper()}  \u2022  {TITLE.upper()}"
    rows = [
        f'<text x="320" y="44" font-size="36" {SERIF} fill="#3a0a06" text-anchor="middle">{TITLE.upper()}</text>',
        f'<text x="320" y="42" font-size="36" {SERIF} fill="#ffe08a" text-anchor="middle">{TITLE.upper()}</text>',
        # the ending forms show only the top 459 rows: this row belongs to the story form
        f'<text x="320" y="475" font-size="14" {SERIF} fill="#ffe08a" text-anchor="middle">{words}</text>',
        f'<text transform="translate(40 240) rotate(-90)" x="0" y="0" font-size="24" {SERIF} fill="#ffe08a" '
        f'text-anchor="middle">{TITLE.upper()}</text>',
        f'<text transform="translate(600 240) rotate(90)" x="0" y="0" font-size="24" {SERIF} fill="#ffe08a" '
        f'text-anchor="middle">{TITLE.upper()}</text>']
    eggs = "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="12" fill="#f4efdc" stroke="#3a0a06" stroke-width="1.5"/>'
                   for x, y in [(26, 28), (614, 28), (26, 452), (614, 452)])
    return "\n".join([defs, '<rect width="640" height="480" fill="url(#wood)"/>', boards,
                      '<rect x="56" y="56" width="528" height="392" fill="url(#inner)" stroke="#ffe08a" stroke-width="3"/>',
                      '<rect x="50" y="50" width="540" height="404" fill="none" stroke="#3a0a06" stroke-width="2"/>',
                      page_stars(41, 0)] + rows + [eggs])


def ending_page(kind):
    defs = f'<defs>{night_defs("#2a0808", "#5a1a10") if kind == "loss" else night_defs()}{SHELL_DEF}</defs>'
    if kind == "loss":
        lines = ["It is over. The chickens have won.",
                 "Thirty of them made it down, and the egg base",
                 "stands over the fields. Farms, towns and",
                 "cities fall one by one: the earth is lost",
                 "and the chickens dance all night long."]
        head, band = "The earth is lost", (36, 170, 328, 122)
    else:
        lines = ["The last light goes out and the egg base",
                 "blows apart over the fields. The chickens",
                 "are stopped and the earth is saved! Folks",
                 "come from miles around to cheer the great",
                 "chicken slayer, and the party lasts all week."]
        head, band = "The earth is saved", (28, 176, 344, 116)
    return "\n".join([defs, '<rect width="400" height="300" fill="url(#night)"/>', page_stars(50 if kind == "loss" else 51, 40),
                      caption_box(10, 6, 380, band[1] - 16),
                      f'<text x="200" y="30" font-size="17" {SERIF} fill="#8a1a12" text-anchor="middle">{head}</text>',
                      text_lines(lines, 200, 52, 12.5, 17.5, f'{SANS} fill="#2a1c10"', "middle"),
                      black_band(*band), PAGE_EDGE])


def stage(w, h):
    return (f'<defs><radialGradient id="spot" gradientUnits="userSpaceOnUse" cx="{w / 2}" cy="{h}" r="{w / 1.6:.0f}">'
            f'<stop offset="0" stop-color="#4a3a80" stop-opacity="0.8"/><stop offset="1" stop-color="#000000" stop-opacity="0"/>'
            f'</radialGradient>{CHICKEN_DEFS[6:-7]}</defs>'
            f'<rect width="{w}" height="{h}" fill="#000000"/><rect width="{w}" height="{h}" fill="url(#spot)"/>'
            f'<path d="M0 {h - 8} L{w} {h - 8}" stroke="#6a5aa0" stroke-width="2"/>')


def note_mark(x, y, colour):
    return (f'<ellipse cx="{x}" cy="{y}" rx="3.6" ry="2.6" fill="{colour}" transform="rotate(-20 {x} {y})"/>'
            f'<path d="M{x + 3.2} {y - 1} L{x + 3.2} {y - 15} L{x + 9} {y - 11}" stroke="{colour}" stroke-width="1.6" fill="none"/>')


DANCE = [  # (angle, hop, wing_up, flip) of each of the three dancers in each frame
    [(-14, 0, True, False), (-14, 0, True, False), (-14, 0, True, False)],
    [(0, -8, False, True), (0, -8, False, False), (0, -8, False, True)],
    [(14, 0, True, True), (14, 0, True, True), (14, 0, True, True)],
]


def dance_frame(n):
    parts = [stage(250, 100)]
    for i, (angle, hop, wing, flip) in enumerate(DANCE[n]):
        parts.append(hen(8 + i * 80, 14 + hop, 2.2, wing_up=wing, angle=angle, flip=flip))
    notes = [(40, 20, "#ffd35a"), (130, 14, "#8ac4ff"), (215, 22, "#ff8ab0")]
    x, y, c = notes[n]
    parts.append(note_mark(x, y, c))
    return "\n".join(parts)


def farmer(x, arm_up, flip):
    """A farmer from the front holding up a shot chicken by its feet."""
    s = -1 if flip else 1
    hand = (x + s * 30, 12 if arm_up else 22)
    g = [f'<path d="M{x - 14} 100 L{x - 12} 58 C{x - 12} 52 {x + 12} 52 {x + 12} 58 L{x + 14} 100 Z" fill="#b83a2a" stroke="#2a0a06" stroke-width="1"/>',
         f'<path d="M{x - 11} 100 L{x - 10} 66 L{x + 10} 66 L{x + 11} 100 Z" fill="#3a5a9a" stroke="#1a2a4a" stroke-width="1"/>',
         f'<path d="M{x - 10} 66 L{x - 8} 56 M{x + 10} 66 L{x + 8} 56" stroke="#3a5a9a" stroke-width="2.4"/>',
         f'<circle cx="{x - 6}" cy="70" r="1.4" fill="#ffd35a"/><circle cx="{x + 6}" cy="70" r="1.4" fill="#ffd35a"/>',
         # the free arm, waving a hat or resting
         f'<path d="M{x - s * 11} 60 L{x - s * 20} {78 if arm_up else 70} L{x - s * 18} 88" stroke="#b83a2a" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" fill="none"/>',
         f'<circle cx="{x - s * 18}" cy="88" r="3.6" fill="#f0c090"/>',
         # the raised arm
         f'<path d="M{x + s * 11} 60 L{hand[0]} {hand[1]}" stroke="#b83a2a" stroke-width="6" stroke-linecap="round"/>',
         f'<circle cx="{hand[0]}" cy="{hand[1]}" r="3.8" fill="#f0c090"/>',
         # head and hat
         f'<circle cx="{x}" cy="44" r="10" fill="#f0c090" stroke="#6a4020" stroke-width="1"/>',
         f'<circle cx="{x - 3.5}" cy="43" r="1.3" fill="#1a1410"/><circle cx="{x + 3.5}" cy="43" r="1.3" fill="#1a1410"/>',
         f'<path d="M{x - 5} 48 C{x - 2} {52 if arm_up else 50} {x + 2} {52 if arm_up else 50} {x + 5} 48" stroke="#6a2010" stroke-width="1.4" fill="none"/>',
         f'<ellipse cx="{x}" cy="35" rx="17" ry="4" fill="#d4b062" stroke="#4a3818" stroke-width="1"/>',
         f'<path d="M{x - 9} 35 C{x - 9} 24 {x + 9} 24 {x + 9} 35 Z" fill="#e0c070" stroke="#4a3818" stroke-width="1"/>',
         f'<path d="M{x - 9} 32 L{x + 9} 32" stroke="#8a2a1a" stroke-width="2"/>']
    # the shot chicken hangs head down from the raised hand
    g.append(f'<g transform="translate({hand[0]} {hand[1]}) rotate({180 + s * (12 if arm_up else -8)}) '
             f'scale({-s * 1.35} 1.35) translate(-15 -29)">{chicken_body(False, dead=True)}</g>')
    return "".join(g)


def farmer_frame(n):
    parts = [stage(300, 100)]
    parts.append(farmer(95, n == 0, False))
    parts.append(farmer(205, n == 1, True))
    sparks = [(30, 24), (270, 30), (150, 14)] if n == 0 else [(40, 40), (260, 16), (150, 30)]
    for x, y in sparks:
        parts.append(f'<path d="M{x} {y - 6} L{x + 1.6} {y - 1.6} L{x + 6} {y} L{x + 1.6} {y + 1.6} L{x} {y + 6} '
                     f'L{x - 1.6} {y + 1.6} L{x - 6} {y} L{x - 1.6} {y - 1.6} Z" fill="#ffd35a"/>')
    return "\n".join(parts)


def kestavor_pages():
    write(KESTAVOR, "splash1.svg", 400, 300, splash_maker())
    write(KESTAVOR, "splash2.svg", 400, 300, splash_author())
    for n in range(3):
        write(KESTAVOR, f"story{n + 1}.svg", 400, 300, story_page(n))
    write(KESTAVOR, "title.svg", 400, 300, title_page())
    write(KESTAVOR, "frame.svg", 640, 480, frame_background())
    write(KESTAVOR, "loss.svg", 400, 300, ending_page("loss"))
    write(KESTAVOR, "win.svg", 400, 300, ending_page("win"))
    for n in range(3):
        write(KESTAVOR, f"dance{n + 1}.svg", 250, 100, dance_frame(n))
    for n in range(2):
        write(KESTAVOR, f"farmer{n + 1}.svg", 300, 100, farmer_frame(n))


if __name__ == "__main__":
    kestavor_game_form()
    vumo_art()
    kestavor_pages()
