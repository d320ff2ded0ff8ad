// Font: the glyph strokes and their layout.
#include "Font.h"

#include <cmath>
#include <map>
#include <vector>

namespace artgen {
namespace {

using Strokes = std::vector<std::vector<V2>>;

// The arc runs the full 0 to 360 degrees, so the stroke ends where it began and the outline
// closes.
std::vector<V2> Oval(V2 centre, V2 radii) { return Arc(centre, radii, 0.0f, 360.0f, 28); }

// The table is built once, on the first call, and later calls return the same map. Each inner list
// is one pen stroke, with y 0 at the baseline and 6 at cap height. There are no lower-case keys
// and no space: ForEachStroke folds case before it looks up, and a missing key is skipped there.
const std::map<char, Strokes>& Glyphs() {
    static const std::map<char, Strokes> glyphs = [] {
        std::map<char, Strokes> g;
        g['A'] = {{{0, 0}, {2, 6}, {4, 0}}, {{0.8f, 2.1f}, {3.2f, 2.1f}}};
        g['B'] = {{{0, 0}, {0, 6}, {2.6f, 6}, {3.5f, 5.3f}, {3.5f, 3.8f}, {2.6f, 3.1f}, {0, 3.1f}},
                  {{2.6f, 3.1f}, {3.8f, 2.3f}, {3.8f, 0.8f}, {2.9f, 0}, {0, 0}}};
        g['C'] = {Arc({2.2f, 3}, {2.2f, 3}, 50, 310, 24)};
        g['D'] = {{{0, 0}, {0, 6}, {1.8f, 6}, {3.4f, 5.1f}, {4, 3}, {3.4f, 0.9f}, {1.8f, 0}, {0, 0}}};
        g['E'] = {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3.1f}, {3, 3.1f}}};
        g['F'] = {{{4, 6}, {0, 6}, {0, 0}}, {{0, 3.1f}, {3, 3.1f}}};
        {
            // The arc stops short of a full turn at the lower right. The two added points carry
            // the same stroke up and then inwards, so the bar of the G joins the curve without a
            // separate stroke.
            std::vector<V2> arc = Arc({2.2f, 3}, {2.2f, 3}, 48, 325, 24);
            arc.push_back({4.1f, 2.5f});
            arc.push_back({2.7f, 2.5f});
            g['G'] = {arc};
        }
        g['H'] = {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3.1f}, {4, 3.1f}}};
        g['I'] = {{{2, 0}, {2, 6}}, {{0.9f, 6}, {3.1f, 6}}, {{0.9f, 0}, {3.1f, 0}}};
        g['J'] = {{{4, 6}, {4, 1.6f}, {3.3f, 0.3f}, {2, 0}, {0.7f, 0.3f}, {0, 1.6f}}};
        g['K'] = {{{0, 0}, {0, 6}}, {{4, 6}, {0, 2.2f}}, {{1.3f, 3.4f}, {4, 0}}};
        g['L'] = {{{0, 6}, {0, 0}, {4, 0}}};
        g['M'] = {{{0, 0}, {0, 6}, {2, 2.6f}, {4, 6}, {4, 0}}};
        g['N'] = {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}};
        g['O'] = {Oval({2, 3}, {2.1f, 3})};
        g['P'] = {{{0, 0}, {0, 6}, {2.6f, 6}, {3.7f, 5.2f}, {3.7f, 3.6f}, {2.6f, 2.8f}, {0, 2.8f}}};
        g['Q'] = {Oval({2, 3}, {2.1f, 3}), {{2.6f, 1.3f}, {4.2f, -0.4f}}};
        g['R'] = {{{0, 0}, {0, 6}, {2.6f, 6}, {3.7f, 5.2f}, {3.7f, 3.6f}, {2.6f, 2.8f}, {0, 2.8f}},
                  {{2.2f, 2.8f}, {4, 0}}};
        g['S'] = {{{3.9f, 5.0f}, {3.0f, 5.9f}, {1.4f, 6.0f}, {0.3f, 5.2f}, {0.3f, 3.9f}, {1.4f, 3.2f},
                   {2.6f, 2.8f}, {3.8f, 2.0f}, {3.9f, 0.9f}, {2.8f, 0.0f}, {1.1f, 0.0f}, {0.1f, 0.9f}}};
        g['T'] = {{{0, 6}, {4, 6}}, {{2, 6}, {2, 0}}};
        g['U'] = {{{0, 6}, {0, 1.6f}, {0.7f, 0.3f}, {2, 0}, {3.3f, 0.3f}, {4, 1.6f}, {4, 6}}};
        g['V'] = {{{0, 6}, {2, 0}, {4, 6}}};
        g['W'] = {{{0, 6}, {1, 0}, {2, 4}, {3, 0}, {4, 6}}};
        g['X'] = {{{0, 0}, {4, 6}}, {{0, 6}, {4, 0}}};
        g['Y'] = {{{0, 6}, {2, 3}, {4, 6}}, {{2, 3}, {2, 0}}};
        g['Z'] = {{{0, 6}, {4, 6}, {0, 0}, {4, 0}}};
        g['0'] = {Oval({2, 3}, {2, 3})};
        g['1'] = {{{0.9f, 4.8f}, {2.3f, 6}, {2.3f, 0}}, {{0.9f, 0}, {3.6f, 0}}};
        g['2'] = {{{0.2f, 4.8f}, {1.0f, 5.8f}, {2.2f, 6.0f}, {3.3f, 5.6f}, {3.8f, 4.6f}, {3.5f, 3.4f}, {0, 0}, {4, 0}}};
        g['3'] = {{{0.2f, 5.2f}, {1.2f, 6.0f}, {2.8f, 6.0f}, {3.7f, 5.2f}, {3.7f, 4.0f}, {2.7f, 3.2f}, {1.5f, 3.2f}},
                  {{2.7f, 3.2f}, {3.9f, 2.2f}, {3.9f, 0.9f}, {2.9f, 0.0f}, {1.1f, 0.0f}, {0.1f, 0.8f}}};
        g['4'] = {{{3, 0}, {3, 6}, {0, 1.8f}, {4.2f, 1.8f}}};
        g['5'] = {{{3.8f, 6}, {0.5f, 6}, {0.2f, 3.3f}, {1.5f, 3.8f}, {2.8f, 3.8f}, {3.8f, 3.0f}, {3.9f, 1.2f},
                   {2.9f, 0}, {1.1f, 0}, {0.1f, 0.8f}}};
        g['6'] = {{{3.6f, 5.6f}, {2.6f, 6}, {1.4f, 6}, {0.4f, 5}, {0, 3}, {0.2f, 1}, {1.2f, 0}, {2.8f, 0},
                   {3.8f, 1}, {3.8f, 2.4f}, {2.8f, 3.5f}, {1.2f, 3.5f}, {0.1f, 2.6f}}};
        g['7'] = {{{0, 6}, {4, 6}, {1.5f, 0}}};
        // The two ovals touch at y 3.1: the upper one spans 3.1 to 6 and the lower one 0 to 3.1.
        g['8'] = {Oval({2, 4.55f}, {1.6f, 1.45f}), Oval({2, 1.55f}, {1.9f, 1.55f})};
        g['9'] = {{{0.4f, 0.4f}, {1.4f, 0}, {2.6f, 0}, {3.6f, 1}, {4, 3}, {3.8f, 5}, {2.8f, 6}, {1.2f, 6},
                   {0.2f, 5}, {0.2f, 3.6f}, {1.2f, 2.5f}, {2.8f, 2.5f}, {3.9f, 3.4f}}};
        // The second stroke is only 0.01 long, so its round ends show as a dot as thick as the
        // other strokes.
        g['!'] = {{{2, 6}, {2, 1.9f}}, {{2, 0}, {2, 0.01f}}};
        g['?'] = {{{0.3f, 4.8f}, {1, 5.8f}, {2.2f, 6}, {3.4f, 5.5f}, {3.8f, 4.4f}, {3.2f, 3.4f}, {2, 2.6f}, {2, 1.9f}},
                  {{2, 0}, {2, 0.01f}}};
        g['-'] = {{{0.6f, 3}, {3.4f, 3}}};
        g['.'] = {{{2, 0}, {2, 0.01f}}};
        g['\''] = {{{2, 6}, {1.7f, 4.6f}}};
        return g;
    }();
    return glyphs;
}

// Glyph width in grid units (the advance before spacing).
float Advance(char c) {
    // A space has no strokes, so this advance is all there is of it. Characters missing from the
    // table fall through to 4.0 and leave a gap that wide.
    if (c == ' ') return 2.6f;
    if (c == '!' || c == '.' || c == '\'') return 1.2f;
    if (c == 'I' || c == '1') return 3.2f;
    if (c == 'M' || c == 'W') return 4.6f;
    return 4.0f;
}

float GlyphShift(char c) {
    if (c == '!' || c == '.' || c == '\'') return -1.4f;
    if (c == 'I' || c == '1') return -0.4f;
    if (c == 'M' || c == 'W') return 0.0f;
    return 0.0f;
}

// Lays out the text and hands `draw` one stroke at a time, already in the painter's units and
// owned by the callee. DrawText runs it twice with the same arguments, so outline and fill get
// identical points.
template <class F>
void ForEachStroke(std::string_view text, V2 centre, const Lettering& style, F&& draw) {
    const float unit = style.height / 6.0f;
    const float width = TextWidth(text, style);
    float x = centre.x - width / 2.0f;
    const float baseline = centre.y - style.height / 2.0f;
    for (char raw : text) {
        const char c = static_cast<char>(raw >= 'a' && raw <= 'z' ? raw - 'a' + 'A' : raw);
        const auto it = Glyphs().find(c);
        if (it != Glyphs().end()) {
            // Scale a glyph wider than 4 (M, W) to its advance.
            const float sx = (c == 'M' || c == 'W') ? 4.6f / 4.0f : 1.0f;
            for (const auto& stroke : it->second) {
                std::vector<V2> points;
                for (V2 p : stroke) {
                    const float gx = (p.x * sx + GlyphShift(c)) * unit;
                    const float gy = p.y * unit;
                    // The slant is measured from the baseline, so the feet stay put and the tops
                    // move right by slant times height. TextWidth does not count this shift.
                    points.push_back({x + gx + gy * style.slant, baseline + gy});
                }
                draw(std::move(points));
            }
        }
        // Must step exactly as TextWidth does, or the text would no longer be centred. It also
        // runs for characters without a glyph, which is what leaves their gap.
        x += (Advance(c) * unit) + style.spacing * style.height;
    }
}

}  // namespace

// Counts advances and the spacing between letters, but not the stroke's thickness or outline,
// which reach further out. "GO!" at height 190 and spacing 0.12 gives 9.2 grid units, about 291,
// plus two spaces of 22.8: about 337. Text is read byte by byte, so a multi-byte character takes
// one gap per byte.
float TextWidth(std::string_view text, const Lettering& style) {
    if (text.empty()) return 0.0f;
    const float unit = style.height / 6.0f;
    float width = 0.0f;
    for (char raw : text) {
        const char c = static_cast<char>(raw >= 'a' && raw <= 'z' ? raw - 'a' + 'A' : raw);
        width += Advance(c) * unit + style.spacing * style.height;
    }
    // The loop adds spacing after the last letter too, so one is taken off. Without the early
    // return, empty text would come out with a negative width.
    return width - style.spacing * style.height;
}

void DrawText(Painter& painter, std::string_view text, V2 centre, const Lettering& style) {
    const float radius = style.weight * style.height;
    // The outline is the same stroke drawn thicker. At height 78, weight 0.14 and outline 0.1, the
    // fill's half-width is 10.92 and the outline's 18.72.
    if (style.outlineWidth > 0.0f) {
        // Every outline first, so that the fills join where strokes cross.
        const float line = radius + style.outlineWidth * style.height;
        ForEachStroke(text, centre, style, [&](std::vector<V2> points) {
            painter.Fill(Stroke(std::move(points), line), style.outline);
        });
    }
    // The gradient spans the cap height of the whole line rather than of a single stroke, so all
    // letters change colour at the same heights.
    const Paint fill = Linear({0, centre.y + style.height / 2.0f}, style.top, {0, centre.y - style.height / 2.0f},
                              style.bottom);
    ForEachStroke(text, centre, style, [&](std::vector<V2> points) {
        painter.Fill(Stroke(std::move(points), radius), fill);
    });
}

}  // namespace artgen
