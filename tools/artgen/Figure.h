// Figure: the cartoon figure all characters are drawn from — a look (build, colours, hair, hat,
// outfit, props) and a pose (where the body, head and limbs point, the face's expression, the
// effects around it). Figures stand with their feet at the origin, face to the right (+x), and
// are about 8.4 units tall before their own scale.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <optional>

namespace artgen {

enum class Build { Human, Robot, Dragon, Phantom };
enum class Hair { None, Short, Pompadour, Long, Bun, Mohawk, Volume, Pigtails, Bob, Slick, Curly, TwinBuns };
// Headphones: hatColour the shell, hatAccent the cushions.
enum class Hat { None, Witch, Knight, Tricorn, Captain, Racer, Hood, Beanie, TopHat, Headphones };
enum class Prop { None, Mic, StandMic, Guitar, Broom, Sword, Flag, Megaphone, GoldMic };
enum class Bottom { Pants, Shorts, Skirt, Dress, Robe };

// Extra details, combined as bits.
enum Detail : std::uint32_t {
    kEyepatch = 1u << 0,
    kBeard = 1u << 1,
    kMoustache = 1u << 2,
    kSunglasses = 1u << 3,
    kHalfMask = 1u << 4,
    kHook = 1u << 5,
    kStrings = 1u << 6,   // a marionette's strings and control bar
    kCape = 1u << 7,
    kFreckles = 1u << 8,
    kLipstick = 1u << 9,
    kNecklace = 1u << 10,
    kBelt = 1u << 11,
    kStar = 1u << 12,     // a star on the shirt
    kJoints = 1u << 13,   // round wooden joints at elbows and knees
    kTie = 1u << 14,
    kDjDesk = 1u << 15,   // stands behind a small DJ desk that hides the hips
    kLongNose = 1u << 16,
    kStripe = 1u << 17,   // a stripe down the outfit
    kButtons = 1u << 18,  // gold buttons on a coat
    kLashes = 1u << 19,
    kHoodie = 1u << 20,       // a hood behind the neck, drawstrings, a front pocket, ribbed hem
    kBolt = 1u << 21,         // a lightning bolt on the chest, in the accent colour
    kRoundGlasses = 1u << 22,
    kSneakers = 1u << 23,     // shoes drawn as sneakers: sole, laces, a stripe in the hat colour
    kJumpsuit = 1u << 24,     // collar, zip, belt and chest pocket on one-piece overalls
};

struct Look {
    Build build = Build::Human;
    float scale = 1.0f;       // the whole figure
    float headScale = 1.0f;
    float bodyWidth = 1.0f;
    float legs = 1.0f;        // the legs' length
    float sleeve = 0.5f;      // 0 bare arms, 0.5 short sleeves, 1 long sleeves
    Rgba skin = Hex(0xF2C9A0);
    Rgba hairColour = Hex(0x3B2A20);
    Rgba top = Hex(0xFFFFFF);
    Rgba accent = Hex(0xE53950);
    Rgba bottomColour = Hex(0x3A5BA0);
    Rgba shoes = Hex(0xE53950);
    Rgba iris = Hex(0x2A2A3A);
    Rgba hatColour = Hex(0xE53950);
    Rgba hatAccent = Hex(0xFFFFFF);
    Rgba propColour = Hex(0x333344);
    Hair hair = Hair::Short;
    Hat hat = Hat::None;
    Prop prop = Prop::Mic;
    Bottom bottom = Bottom::Pants;
    std::uint32_t details = 0;
};

enum class Mouth { Smile, Open, Wide, Frown, Oh, Grin, Flat };
enum class Eyes { Open, Happy, Closed, Wide, Dead, Angry, Dizzy, Sad };

struct Pose {
    float bob = 0.0f;        // the whole figure moved up (units)
    float tilt = 0.0f;       // the whole figure turned about its feet (degrees, counter-clockwise)
    float lean = 0.0f;       // the upper body turned at the hips (degrees, counter-clockwise)
    float crouch = 0.0f;     // hips lowered (units); the knees bend
    float squash = 1.0f;     // the upper body's height factor
    float headTilt = 0.0f;   // degrees, counter-clockwise
    // Arms: the upper arm's direction (degrees, 0 = +x, -90 = straight down) and the elbow's bend.
    float frontArm = -75.0f, frontElbow = 35.0f;
    float backArm = -105.0f, backElbow = -25.0f;
    float stride = 0.55f;    // half the distance between the feet
    float shiftX = 0.0f;     // the whole figure moved sideways
    Mouth mouth = Mouth::Smile;
    Eyes eyes = Eyes::Open;
    V2 look{0.25f, 0.0f};    // where the pupils point (-1 to 1)
    bool micToMouth = false; // the front hand holds the microphone at the mouth
    // Hands that reach for a point (feet at the origin, before the look's scale) instead of
    // swinging by the angles above: a DJ's hands on the decks.
    std::optional<V2> frontReach, backReach;
    // Effects drawn around the figure.
    bool sweat = false;
    bool sparkles = false;
    bool shock = false;      // an exclamation mark
    bool tears = false;
    bool motion = false;     // speed lines behind
    bool rise = false;       // upward speed lines beside the legs, for a jump
    bool notes = false;      // music notes
    bool fire = false;       // a dragon's flame from the open mouth
    int frame = 0;           // varies small details between frames
};

// Where a hand rests on the near (front) or far deck of a DJ desk (feet at the origin, before
// the look's scale).
V2 DeskDeck(const Look& look, bool front);

// The whole figure at the painter's origin.
void DrawFigure(Painter& painter, const Look& look, const Pose& pose);
// The head alone, centred on the origin (for icons); `pose` gives the face and tilt.
void DrawHead(Painter& painter, const Look& look, const Pose& pose);
// Sweat, tears, sparkles, speed lines, exclamation: drawn after any tint so that they keep their colour.
void DrawEffects(Painter& painter, const Look& look, const Pose& pose);

}  // namespace artgen
