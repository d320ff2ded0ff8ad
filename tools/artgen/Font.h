// Font: the generator's own lettering — capitals, digits and a few signs drawn as round-ended
// strokes on a 4 × 6 grid, so badges and buttons carry words without any font file.
#pragma once

#include "Raster.h"

#include <string_view>

namespace artgen {

struct Lettering {
    float height = 1.0f;     // cap height, in the painter's units
    float weight = 0.16f;    // stroke half-width as a share of the height
    float slant = 0.0f;      // horizontal shift per unit of height (italic)
    float spacing = 0.22f;   // extra room between letters, as a share of the height
    Rgba top = Hex(0xFFFFFF);
    Rgba bottom = Hex(0xDDDDDD);
    Rgba outline = Hex(0x1A1A2E);
    float outlineWidth = 0.08f;  // as a share of the height; 0 draws none
};

// The width the text takes, in the painter's units.
float TextWidth(std::string_view text, const Lettering& style);
// Draws `text` centred on `centre`. Letters it does not know are left as gaps.
void DrawText(Painter& painter, std::string_view text, V2 centre, const Lettering& style);

}  // namespace artgen
