// Cast: looks, poses, frames and icons.
#include "Cast.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace artgen {
namespace {

// CharacterType values (src/stage/CharacterType.h).
enum Type {
    // Only this value is written out; the rest count up from it in order, so kRocker is 7 and
    // kCaptain is 17. Character files store the number, and the mirroring test in DrawCharacter
    // compares by range, so inserting or moving a name here changes which look and which poses a
    // file gets.
    kHero = 0,
    kCompanion,
    kCrooner,
    kPhantom,
    kParentsPair,
    kRacer,
    kDiva,
    kRocker,
    kRobot,
    kWitch,
    kKnight,
    kPirate,
    kNinja,
    kPuppet,
    kTwinBlue,
    kTwinRed,
    kDragon,
    kCaptain,
};

// What one character type looks like and how it is framed. CastFor fills it, FramesFor reads the
// look and jumpsUp to choose poses, DrawCast reads the pair and floats flags, and DrawCharacter
// reads the frame's sides.
struct Cast {
    Look look;
    bool pair = false;  // a second figure behind (the parents)
    // Read only when pair is true. It is drawn before look, so it ends up behind.
    Look partner;
    // The figure's own zero lies between these two, at -left units from the left edge. The
    // defaults give a frame 9.2 units wide with the figure in the middle. All of a character's
    // states share one width, so a pose that reaches further needs the sides moved here.
    float left = -4.6f, right = 4.6f;  // the frame's sides, in units
    // DrawCast lifts such a figure on top of whatever bob its pose already has.
    bool floats = false;
    // Sings "up" with a jump, head thrown back, instead of a raised arm that would hide a big head.
    bool jumpsUp = false;
};

// The look both twins share; only the three colours differ. The main colour goes to hat, top and
// shoes, the dark one to shorts and eyes, and the trim to the hat's accent and the top's.
Look Twin(Rgba main, Rgba dark, Rgba trim) {
    Look l;
    l.scale = 0.84f;
    l.headScale = 1.1f;
    l.skin = Hex(0xF6D7B8);
    l.hair = Hair::Pigtails;
    l.hairColour = Hex(0x6A3A22);
    l.hat = Hat::Beanie;
    l.hatColour = main;
    l.hatAccent = trim;
    l.top = main;
    l.accent = trim;
    l.bottom = Bottom::Shorts;
    l.bottomColour = dark;
    l.shoes = main;
    l.details = kFreckles | kStar;
    l.iris = dark;
    return l;
}

// Builds the whole description for one type number. A field a case does not set keeps the default
// from Look or Cast, so changing one of those defaults alters every case that leaves the field
// out.
Cast CastFor(int type) {
    Cast c;
    // A reference into the value being returned, so each assignment through it lands in the
    // result.
    Look& l = c.look;
    switch (type) {
        case kHero:
            // A kid: short curly dark-brown hair under big orange headphones, a yellow hoodie with
            // a green lightning bolt, green trousers and white sneakers.
            l.scale = 0.9f;
            l.headScale = 1.1f;
            l.skin = Hex(0xD9A577);
            l.hair = Hair::Curly;
            l.hairColour = Hex(0x4A2C1C);
            l.hat = Hat::Headphones;
            l.hatColour = Hex(0xFF8A1C);
            l.hatAccent = Hex(0x3A3344);
            l.top = Hex(0xFFD23C);
            l.sleeve = 1.0f;
            l.accent = Hex(0x5CD03A);
            l.bottomColour = Hex(0x2F8A4A);
            l.shoes = Hex(0xF7F7FA);
            l.iris = Hex(0x5A3418);
            l.propColour = Hex(0x2E2A3A);
            l.details = kHoodie | kBolt | kSneakers | kFreckles;
            // The only case that sets this flag. It makes Sing take its jumping branch for the
            // "up" pose.
            c.jumpsUp = true;
            break;
        case kCompanion:
            // Tall, with two silver buns, round glasses and a teal jumpsuit, playing the music at
            // her own small DJ desk.
            l.scale = 1.0f;
            l.headScale = 0.94f;
            l.bodyWidth = 0.9f;
            l.legs = 1.25f;
            l.skin = Hex(0xC98E68);
            l.hair = Hair::TwinBuns;
            l.hairColour = Hex(0xD3D7E4);
            l.top = Hex(0x17A39C);
            l.accent = Hex(0xFF5FA8);
            l.bottom = Bottom::Pants;
            l.bottomColour = Hex(0x17A39C);
            l.shoes = Hex(0x2A2A36);
            l.iris = Hex(0x3A2A50);
            l.prop = Prop::None;
            l.sleeve = 0.5f;
            // The desk flag changes more than the drawing: FramesFor hands idle and singing over
            // to DeskFrames and adjusts the other poses so that the feet stay put.
            l.details = kRoundGlasses | kJumpsuit | kDjDesk;
            break;
        case kCrooner:
            l.hair = Hair::Pompadour;
            l.hairColour = Hex(0x1E1E2A);
            l.skin = Hex(0xE8B890);
            l.top = Hex(0x6A3AA8);
            l.accent = Hex(0xFFD54A);
            l.bottomColour = Hex(0x4A2A80);
            l.shoes = Hex(0x1A1A1A);
            l.sleeve = 1.0f;
            // FramesFor does not count a stand microphone as one held in the hand, so the singing
            // poses do not ask for a mic brought to the mouth here.
            l.prop = Prop::StandMic;
            l.propColour = Hex(0x3A3A4A);
            l.details = kSunglasses | kTie;
            break;
        case kPhantom:
            l.build = Build::Phantom;
            l.hair = Hair::None;
            l.hat = Hat::TopHat;
            l.hatColour = Hex(0x1A1A24);
            l.hatAccent = Hex(0xB01E3A);
            l.skin = Hex(0xEDE6F6);
            l.top = Hex(0x30244A);
            l.accent = Hex(0xB01E3A);
            l.iris = Hex(0x7A3AC8);
            l.sleeve = 1.0f;
            l.prop = Prop::GoldMic;
            l.details = kHalfMask | kCape;
            c.floats = true;
            break;
        case kParentsPair: {
            l.hair = Hair::Bun;
            l.hairColour = Hex(0x7A4020);
            l.top = Hex(0x2AA198);
            l.accent = Hex(0xFFE0F0);
            l.bottom = Bottom::Dress;
            l.bottomColour = Hex(0x2AA198);
            l.shoes = Hex(0xC83A6A);
            l.sleeve = 0.0f;
            l.prop = Prop::GoldMic;
            l.iris = Hex(0x3A6A4A);
            l.details = kLipstick | kNecklace | kLashes;
            // With this set, DrawCast and DrawIcons draw two figures from the one pose: the
            // partner first, then this look over it.
            c.pair = true;
            Look& d = c.partner;
            d.hair = Hair::Slick;
            d.hairColour = Hex(0x2A2A30);
            d.skin = Hex(0xE0AA80);
            d.top = Hex(0x3A3A5A);
            d.accent = Hex(0xD62A3A);
            d.bottomColour = Hex(0x2A2A3A);
            d.shoes = Hex(0x151515);
            d.sleeve = 1.0f;
            d.bodyWidth = 1.1f;
            d.scale = 1.04f;
            d.prop = Prop::Mic;
            d.details = kMoustache | kSunglasses | kTie;
            // The frame is widened to 12.2 units because DrawCast moves the partner 1.9 units left
            // and the front figure 1.5 units right.
            c.left = -6.2f;
            c.right = 6.0f;
            break;
        }
        case kRacer:
            l.hair = Hair::None;
            l.hat = Hat::Racer;
            l.hatColour = Hex(0xFFFFFF);
            l.hatAccent = Hex(0xE53950);
            l.top = Hex(0xE53950);
            l.accent = Hex(0xFFFFFF);
            l.bottomColour = Hex(0xE53950);
            l.shoes = Hex(0x1A1A22);
            l.sleeve = 1.0f;
            l.prop = Prop::Mic;
            l.details = kStripe | kBelt;
            l.iris = Hex(0x3A2A1A);
            break;
        case kDiva:
            l.hair = Hair::Volume;
            l.hairColour = Hex(0xFF6FB0);
            l.skin = Hex(0xC98A5E);
            l.top = Hex(0xE8B030);
            l.accent = Hex(0xFF6FB0);
            l.bottom = Bottom::Dress;
            l.bottomColour = Hex(0xE8B030);
            l.shoes = Hex(0xFF6FB0);
            l.sleeve = 0.0f;
            l.prop = Prop::GoldMic;
            l.iris = Hex(0x5A2A10);
            l.details = kNecklace | kLipstick | kLashes;
            break;
        case kRocker:
            l.hair = Hair::Mohawk;
            l.hairColour = Hex(0x3AD16A);
            l.top = Hex(0x2A2A32);
            l.accent = Hex(0xC8CCD8);
            l.bottomColour = Hex(0x40405A);
            l.shoes = Hex(0x8A1A1A);
            l.sleeve = 1.0f;
            l.prop = Prop::Guitar;
            l.propColour = Hex(0xD62A2A);
            l.details = kBelt;
            l.iris = Hex(0x2A6A3A);
            break;
        case kRobot:
            l.build = Build::Robot;
            l.hair = Hair::None;
            l.top = Hex(0x8AA0C0);
            l.accent = Hex(0xFF4A4A);
            l.iris = Hex(0x5AF0FF);
            l.shoes = Hex(0x5A6A80);
            l.bottom = Bottom::Pants;
            l.bottomColour = Hex(0x6A7A98);
            l.sleeve = 1.0f;
            l.prop = Prop::None;
            l.bodyWidth = 1.1f;
            break;
        case kWitch:
            l.hair = Hair::Long;
            l.hairColour = Hex(0x6A2A9A);
            l.skin = Hex(0xB8E0A0);
            l.hat = Hat::Witch;
            l.hatColour = Hex(0x3A2A5A);
            l.hatAccent = Hex(0x6AD16A);
            l.top = Hex(0x5A2A8A);
            l.accent = Hex(0x6AD16A);
            l.bottom = Bottom::Robe;
            l.bottomColour = Hex(0x5A2A8A);
            l.sleeve = 1.0f;
            l.prop = Prop::Broom;
            l.iris = Hex(0x2A9A4A);
            l.details = kLashes;
            break;
        case kKnight:
            l.hair = Hair::None;
            l.hat = Hat::Knight;
            l.hatColour = Hex(0xC62A3A);
            l.top = Hex(0xC8D0DC);
            l.accent = Hex(0x2A5AB0);
            l.bottomColour = Hex(0xA8B2C2);
            l.shoes = Hex(0x6A7488);
            l.sleeve = 1.0f;
            l.prop = Prop::Sword;
            l.details = kStripe | kJoints;
            l.iris = Hex(0x2A4A8A);
            break;
        case kPirate:
            l.hair = Hair::Long;
            l.hairColour = Hex(0x1A1A1E);
            l.skin = Hex(0xD8A070);
            l.hat = Hat::Tricorn;
            l.hatColour = Hex(0x1E1E24);
            l.hatAccent = Hex(0xFFD54A);
            l.top = Hex(0xA82A2A);
            l.accent = Hex(0xFFD54A);
            l.bottomColour = Hex(0xE8D8B0);
            l.shoes = Hex(0x2A1A12);
            l.sleeve = 1.0f;
            l.prop = Prop::Mic;
            l.details = kEyepatch | kBeard | kButtons | kHook | kBelt;
            break;
        case kNinja:
            l.hair = Hair::None;
            l.hat = Hat::Hood;
            l.hatColour = Hex(0x26263A);
            l.hatAccent = Hex(0xE53950);
            l.top = Hex(0x2A2A40);
            l.accent = Hex(0xE53950);
            l.bottomColour = Hex(0x26263A);
            l.shoes = Hex(0x1A1A24);
            l.sleeve = 1.0f;
            l.prop = Prop::Mic;
            l.details = kBelt;
            l.iris = Hex(0x3A2A2A);
            break;
        case kPuppet:
            l.hair = Hair::Short;
            l.hairColour = Hex(0x8A4A1A);
            l.skin = Hex(0xE8C090);
            l.hat = Hat::Beanie;
            l.hatColour = Hex(0xE53950);
            l.hatAccent = Hex(0xFFD54A);
            l.top = Hex(0xF2C230);
            l.accent = Hex(0xE53950);
            l.bottom = Bottom::Shorts;
            l.bottomColour = Hex(0xA0502A);
            l.shoes = Hex(0x6A3A1A);
            l.prop = Prop::Mic;
            l.details = kJoints | kStrings | kLongNose;
            l.iris = Hex(0x3A6AA0);
            break;
        case kTwinBlue:
            // This replaces the entire look through the reference, so anything particular to one
            // twin has to be set after this line, or it would be overwritten.
            l = Twin(Hex(0x2A7AE0), Hex(0x1A3A7A), Hex(0x9AF0FF));
            break;
        case kTwinRed:
            l = Twin(Hex(0xE03A3A), Hex(0x7A1A1A), Hex(0xFFD54A));
            break;
        case kDragon:
            l.build = Build::Dragon;
            l.top = Hex(0x4CB860);
            l.bottomColour = Hex(0xF2E6A0);
            l.accent = Hex(0x2E8A50);
            l.hatColour = Hex(0xFFF2C8);
            l.iris = Hex(0xFFB020);
            l.sleeve = 1.0f;
            l.bodyWidth = 1.25f;
            l.prop = Prop::None;
            // More room on the left than on the right: the frame is 10 units wide and the pivot
            // sits at 5.4 / 10 = 0.54 of it, not in the middle.
            c.left = -5.4f;
            c.right = 4.6f;
            break;
        case kCaptain:
            l.hair = Hair::Short;
            l.hairColour = Hex(0xE8E8F0);
            l.skin = Hex(0xEDC09A);
            l.hat = Hat::Captain;
            l.hatColour = Hex(0x1E2E5A);
            l.top = Hex(0x24346A);
            l.accent = Hex(0xFFD54A);
            l.bottomColour = Hex(0x1E2A50);
            l.shoes = Hex(0x151515);
            l.sleeve = 1.0f;
            l.prop = Prop::Megaphone;
            l.details = kBeard | kButtons;
            break;
        // The top's shade steps with the type number. The product is taken first and then the
        // remainder, and 0x808080 is eight times 0x101010, so the shades repeat every eight types.
        // Type 18 gives a remainder of 0x202020 and so the colour 0x5AC0C0.
        default:
            // A type this table does not know yet: a plain figure in colours of its own.
            l.top = Hex(0x3AA0A0 + static_cast<std::uint32_t>(type) * 0x101010u % 0x808080u);
            break;
    }
    return c;
}

// The poses this tool knows how to draw. State names are turned into these by KindOf, and several
// characters' states can share one. A new entry needs a row in KindOf's table and a case in
// FramesFor.
enum class Kind {
    Idle,
    SingLeft,
    SingDown,
    SingUp,
    SingRight,
    MissLeft,
    MissDown,
    MissUp,
    MissRight,
    Hey,
    Scared,
    Shaking,
    PreAttack,
    Attack,
    Dodge,
    Death,
    DeathLoop,
    DeathConfirm,
    ComboHit,
    Faint,
    FaintConfirm,
    Cheer,
    Shake,
    Other,
};

// Finds the pose for a state name, which may or may not carry the character's name in front. For a
// character "Hero", both "Hero_SingLeft" and "SingLeft" give SingLeft.
Kind KindOf(const std::string& name, const std::string& state) {
    std::string s = state;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The extra 1 skips the underscore.
    if (s.rfind(name + "_", 0) == 0) s = s.substr(name.size() + 1);
    // Built once, on the first call, and kept for later ones. The order of the rows does not
    // matter, because names are compared whole: "SingLeftMiss" is not caught by "SingLeft".
    static const std::pair<const char*, Kind> kinds[] = {
        {"Idle", Kind::Idle},
        {"SingLeft", Kind::SingLeft},
        {"SingDown", Kind::SingDown},
        {"SingUp", Kind::SingUp},
        {"SingRight", Kind::SingRight},
        {"SingLeftMiss", Kind::MissLeft},
        {"SingDownMiss", Kind::MissDown},
        {"SingUpMiss", Kind::MissUp},
        {"SingRightMiss", Kind::MissRight},
        {"Hey", Kind::Hey},
        {"Scared", Kind::Scared},
        {"Shaking", Kind::Shaking},
        {"PreAttack", Kind::PreAttack},
        {"Attack", Kind::Attack},
        {"Dodge", Kind::Dodge},
        {"Death", Kind::Death},
        {"DeathLoop", Kind::DeathLoop},
        {"DeathConfirm", Kind::DeathConfirm},
        {"ComboHit", Kind::ComboHit},
        {"Faint", Kind::Faint},
        {"FaintConfirm", Kind::FaintConfirm},
        {"Cheer", Kind::Cheer},
        {"Shake", Kind::Shake},
    };
    for (const auto& [n, k] : kinds)
        if (s == n) return k;
    // A name with no row, including one that differs only in case, still gets a pose: FramesFor
    // draws a single surprised frame for Other.
    return Kind::Other;
}

// One picture of an animation. DrawCharacter applies the tint to the drawn figure before the
// effects go on, so notes, sweat and the like keep their own colours. An amount of zero means no
// tint.
struct Frame {
    Pose pose;
    Rgba tint;
    float tintAmount = 0.0f;
};

// Builds one of the two frames of a held note. Frame 0 is the full strike and frame 1 the same
// pose partly relaxed. FramesFor also borrows frame 1 as the starting point for a missed note.
Pose Sing(Kind direction, int frame, bool hasMic, bool jumpsUp = false) {
    Pose p;
    p.frame = frame;
    // Scales the movements that should settle after the strike: a left lean is 11 degrees in frame
    // 0 and 7.7 in frame 1. Values not multiplied by it stay the same in both frames.
    const float ease = frame == 0 ? 1.0f : 0.7f;
    p.mouth = frame == 0 ? Mouth::Wide : Mouth::Open;
    p.micToMouth = hasMic;
    p.notes = true;
    switch (direction) {
        case Kind::SingLeft:
            p.lean = 11.0f * ease;
            p.headTilt = 7.0f * ease;
            p.backArm = 172.0f;
            p.backElbow = 6.0f;
            p.shiftX = -0.3f * ease;
            p.stride = 0.75f;
            p.look = {-0.9f, 0.2f};
            break;
        case Kind::SingRight:
            p.lean = -11.0f * ease;
            p.headTilt = -3.0f * ease;
            // The front arm is stretched out to point in this pose, so it cannot also hold the mic
            // to the mouth. The raised-arm "up" pose drops the mic for the same reason.
            p.micToMouth = false;
            p.frontArm = 8.0f;
            p.frontElbow = 4.0f;
            p.backArm = -130.0f;
            p.backElbow = 70.0f;
            p.shiftX = 0.3f * ease;
            p.stride = 0.75f;
            p.look = {1.0f, 0.1f};
            break;
        case Kind::SingUp:
            // The jump leaves the mic where hasMic put it, since neither hand has to point. The
            // height comes from bob, 0.45 units in frame 0 and 0.315 in frame 1.
            if (jumpsUp) {
                p.bob = 0.45f * ease;
                p.stride = 0.22f;
                p.squash = 1.05f;
                p.lean = 3.0f;
                p.headTilt = 24.0f * ease;
                p.backArm = 150.0f;
                p.backElbow = -40.0f;
                p.look = {0.3f, 1.0f};
                p.rise = true;
                // Leaves the switch, not just the if. Without it the raised-arm settings below
                // would overwrite the jump.
                break;
            }
            p.squash = 1.0f + 0.06f * ease;
            p.headTilt = 18.0f * ease;
            p.bob = 0.2f * ease;
            p.micToMouth = false;
            p.frontArm = 62.0f + 16.0f * ease;
            p.frontElbow = 12.0f;
            p.backArm = -55.0f;
            p.backElbow = 45.0f;
            p.stride = 0.4f;
            p.look = {0.3f, 1.0f};
            break;
        case Kind::SingDown:
            p.crouch = 0.55f * ease;
            p.squash = 0.95f;
            p.lean = -7.0f * ease;
            p.headTilt = -12.0f * ease;
            p.backArm = -70.0f;
            p.backElbow = 0.0f;
            p.stride = 0.95f;
            p.look = {0.4f, -1.0f};
            break;
        // Any other kind keeps the default body with a singing mouth and notes. The callers here
        // pass only the four singing directions.
        default:
            break;
    }
    return p;
}

// Swaps left and right for singing and missing and returns every other kind unchanged. Applying it
// twice gives the original back.
Kind Mirrored(Kind k) {
    switch (k) {
        case Kind::SingLeft:
            return Kind::SingRight;
        case Kind::SingRight:
            return Kind::SingLeft;
        case Kind::MissLeft:
            return Kind::MissRight;
        case Kind::MissRight:
            return Kind::MissLeft;
        default:
            return k;
    }
}

// The DJ's own idle and singing: playing the decks, one hand free to sing with.
std::vector<Frame> DeskFrames(Kind kind, const Look& look) {
    // Both hand targets come from DeskDeck with the same look, so they follow that figure's
    // proportions. The poses below shift them by small offsets and do not use fixed positions.
    const V2 kFrontDeck = DeskDeck(look, true), kBackDeck = DeskDeck(look, false);
    std::vector<Frame> out;
    for (int f = 0; f < 2; ++f) {
        // The same strike and settle factors as in Sing, so the desk poses keep time with the
        // standing ones.
        const float ease = f == 0 ? 1.0f : 0.7f;
        Pose p;
        p.frame = f;
        // Both hands start on the decks, and each case then moves or frees one. This result skips
        // the desk adjustments at the end of FramesFor, so a pose here must not use tilt, shiftX
        // or bob, which would move the figure away from its desk.
        p.frontReach = kFrontDeck;
        p.backReach = kBackDeck;
        // Idle is the one kind that sends out no notes; it sets its own mouth further down.
        if (kind != Kind::Idle) {
            p.notes = true;
            p.mouth = f == 0 ? Mouth::Wide : Mouth::Open;
        }
        switch (kind) {
            case Kind::Idle:
                // Nodding to the beat while the front hand scratches.
                p.crouch = 0.1f * f;
                p.headTilt = f == 0 ? -3.0f : -11.0f;
                // Frame 0 rests on the deck itself, since both offsets are multiplied by zero.
                // Frame 1 slides the hand 0.25 across and 0.03 down, which makes the scratch.
                p.frontReach = kFrontDeck + V2{0.25f * f, -0.03f * f};
                p.mouth = f == 0 ? Mouth::Smile : Mouth::Grin;
                p.look = {0.3f, -0.4f};
                break;
            case Kind::SingRight:
                // The target is cleared so that this hand is posed by the arm angles that follow,
                // while the other stays on its deck.
                p.frontReach.reset();
                p.frontArm = 16.0f + 6.0f * f;
                p.frontElbow = 4.0f;
                p.lean = -7.0f * ease;
                p.headTilt = -2.0f;
                p.look = {1.0f, 0.15f};
                break;
            case Kind::SingLeft:
                // Here the back hand points and the front one keeps playing, the reverse of
                // SingRight.
                p.backReach.reset();
                p.backArm = 164.0f - 6.0f * f;
                p.backElbow = -8.0f;
                p.lean = 12.0f * ease;
                p.headTilt = 9.0f * ease;
                p.frontReach = kFrontDeck + V2{-0.15f, 0.0f};
                p.look = {-1.0f, 0.2f};
                break;
            case Kind::SingUp:
                // Pointing up and out, so the arm passes under the chin instead of over the face.
                p.frontReach.reset();
                p.frontArm = 46.0f - 4.0f * f;
                p.frontElbow = 8.0f;
                p.headTilt = 18.0f * ease;
                // Below zero, so the body stretches up a little instead of sinking. This stands in
                // for the jump or lift of the standing pose, which would take the feet off the
                // floor.
                p.crouch = -0.12f * ease;
                p.squash = 1.04f;
                p.look = {0.3f, 1.0f};
                break;
            case Kind::SingDown:
                p.crouch = 0.3f * ease;
                p.squash = 0.95f;
                p.lean = -12.0f * ease;
                p.headTilt = -16.0f * ease;
                // Both hands move forward along with the deep lean, so that they stay in reach of
                // the bending body.
                p.frontReach = kFrontDeck + V2{0.45f, -0.05f};
                p.backReach = kBackDeck + V2{0.2f, -0.05f};
                p.look = {0.5f, -1.0f};
                break;
            default:
                break;
        }
        out.push_back({p, {}, 0.0f});
    }
    return out;
}

// Returns the pictures for one kind in playing order, and at least one for each kind. It picks the
// poses first, then corrects them for the dragon and for the desk, so those corrections apply to
// every pose built in the switch.
std::vector<Frame> FramesFor(Kind kind, const Cast& cast) {
    const Look& look = cast.look;
    // Only these five kinds have desk versions. A miss, a cheer or a fall at the desk goes through
    // the switch below and is corrected at the end.
    if ((look.details & kDjDesk) != 0 && (kind == Kind::Idle || kind == Kind::SingLeft || kind == Kind::SingDown ||
                                          kind == Kind::SingUp || kind == Kind::SingRight))
        return DeskFrames(kind, look);
    // True for props that are held in one hand and sung into. It decides whether a singing pose
    // asks for the prop at the mouth.
    const bool mic = look.prop == Prop::Mic || look.prop == Prop::GoldMic || look.prop == Prop::Megaphone;
    const Rgba missBlue = Hex(0x4A5EC0), deathGrey = Hex(0x5A6080);
    std::vector<Frame> out;
    // The defaults give an untinted frame, because DrawCharacter tints only when the amount is
    // above zero.
    auto add = [&](Pose p, Rgba tint = {}, float amount = 0.0f) { out.push_back({p, tint, amount}); };
    switch (kind) {
        case Kind::Idle: {
            Pose a;
            a.frame = 0;
            // The second frame starts as a copy, so it differs from the first only in what is set
            // below.
            Pose b = a;
            b.frame = 1;
            b.crouch = 0.14f;
            b.squash = 0.975f;
            b.headTilt = -3.0f;
            b.frontArm = -68.0f;
            b.backArm = -112.0f;
            b.mouth = Mouth::Grin;
            add(a);
            add(b);
            break;
        }
        case Kind::SingLeft:
        case Kind::SingDown:
        case Kind::SingUp:
        case Kind::SingRight:
            add(Sing(kind, 0, mic, cast.jumpsUp));
            add(Sing(kind, 1, mic, cast.jumpsUp));
            break;
        case Kind::MissLeft:
        case Kind::MissDown:
        case Kind::MissUp:
        case Kind::MissRight: {
            // The missed direction borrows the matching singing pose. Any mirroring has been done
            // before this point, so left and right must not be swapped again here.
            const Kind sing = kind == Kind::MissLeft   ? Kind::SingLeft
                              : kind == Kind::MissDown ? Kind::SingDown
                              : kind == Kind::MissUp   ? Kind::SingUp
                                                       : Kind::SingRight;
            // The relaxed frame is used, and then everything that says "singing well" is
            // overridden: the notes go, the eyes shut and the mouth turns down.
            Pose p = Sing(sing, 1, mic, cast.jumpsUp);
            p.rise = false;
            p.notes = false;
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Frown;
            p.sweat = true;
            // Added to the pose's own crouch, not set over it, so a low note still misses low:
            // SingDown has 0.55 * 0.7 = 0.385 here and ends at 0.535.
            p.crouch += 0.15f;
            add(p, missBlue, 0.4f);
            break;
        }
        case Kind::Hey:
            // A wave over the head with the far hand, the near one on the hip.
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.frontArm = -35.0f;
                p.frontElbow = -105.0f;
                p.backArm = 172.0f - 10.0f * f;
                p.backElbow = -72.0f + 12.0f * f;
                p.lean = -9.0f;
                p.headTilt = 10.0f;
                p.mouth = f == 0 ? Mouth::Wide : Mouth::Grin;
                p.eyes = Eyes::Happy;
                // The hop belongs to the first frame alone: 0.12 units, then 0 when the figure is
                // back on the ground. DeathConfirm, ComboHit and Cheer use the same factor.
                p.bob = 0.12f * (1 - f);
                p.look = {-0.4f, 0.3f};
                add(p);
            }
            break;
        case Kind::Scared:
        case Kind::Shaking:
            // Scared is a single held picture. Shaking adds a second one, and the two differ by a
            // sideways step from -0.12 to 0.12, which reads as a tremble.
            for (int f = 0; f < (kind == Kind::Shaking ? 2 : 1); ++f) {
                Pose p;
                p.frame = f;
                p.lean = 12.0f;
                p.crouch = 0.35f;
                p.frontArm = 55.0f;
                p.frontElbow = 110.0f;
                p.backArm = 95.0f;
                p.backElbow = -85.0f;
                p.eyes = Eyes::Wide;
                p.mouth = kind == Kind::Shaking ? Mouth::Flat : Mouth::Oh;
                p.sweat = true;
                p.shock = kind == Kind::Scared;
                p.shiftX = kind == Kind::Shaking ? (f == 0 ? -0.12f : 0.12f) : 0.0f;
                add(p);
            }
            break;
        case Kind::PreAttack: {
            Pose p;
            p.lean = 16.0f;
            p.crouch = 0.35f;
            p.frontArm = 150.0f;
            p.frontElbow = 45.0f;
            p.backArm = -20.0f;
            p.backElbow = 60.0f;
            p.eyes = Eyes::Angry;
            p.mouth = Mouth::Grin;
            add(p);
            break;
        }
        case Kind::Attack:
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.lean = f == 0 ? -18.0f : -12.0f;
                p.shiftX = f == 0 ? 0.4f : 0.25f;
                p.frontArm = 2.0f;
                p.frontElbow = 0.0f;
                p.backArm = -160.0f;
                p.backElbow = 30.0f;
                p.stride = 0.95f;
                p.eyes = Eyes::Angry;
                p.mouth = Mouth::Wide;
                p.motion = true;
                add(p);
            }
            break;
        case Kind::Dodge: {
            Pose p;
            p.lean = 24.0f;
            p.crouch = 0.65f;
            p.shiftX = -0.6f;
            p.frontArm = 70.0f;
            p.frontElbow = 100.0f;
            p.backArm = 150.0f;
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Oh;
            p.motion = true;
            add(p);
            break;
        }
        case Kind::Death:
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                // Tips the whole figure, on top of the lean of the body, and further in the second
                // frame. At the desk this is turned into extra lean.
                p.tilt = f == 0 ? 6.0f : 11.0f;
                p.lean = 14.0f;
                p.crouch = 0.25f * f;
                p.frontArm = 40.0f;
                p.frontElbow = 25.0f;
                p.backArm = 150.0f;
                p.eyes = Eyes::Dead;
                p.mouth = Mouth::Oh;
                add(p, deathGrey, 0.35f);
            }
            break;
        case Kind::DeathLoop:
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                // The deepest crouch of all the poses, down on the ground. At the desk it is
                // limited to 0.35.
                p.crouch = 1.15f;
                p.lean = -20.0f;
                p.headTilt = -16.0f + 3.0f * f;
                p.squash = f == 0 ? 0.96f : 1.0f;
                p.frontArm = -95.0f;
                p.frontElbow = 10.0f;
                p.backArm = -100.0f;
                p.backElbow = 10.0f;
                p.stride = 0.9f;
                p.eyes = Eyes::Closed;
                p.mouth = Mouth::Frown;
                add(p, deathGrey, 0.5f);
            }
            break;
        case Kind::DeathConfirm:
            // Back on its feet: arms flung wide.
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.frontArm = 14.0f + 8.0f * f;
                p.frontElbow = 18.0f;
                p.backArm = 166.0f - 8.0f * f;
                p.backElbow = -18.0f;
                p.stride = 0.8f;
                p.bob = 0.25f * (1 - f);
                p.eyes = Eyes::Happy;
                p.mouth = Mouth::Grin;
                p.sparkles = true;
                add(p);
            }
            break;
        case Kind::ComboHit:
            // A jump with the front fist punched up and out past the face, then landing.
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.frontArm = 6.0f - 6.0f * f;
                p.frontElbow = 55.0f;
                p.backArm = -150.0f;
                p.backElbow = 70.0f;
                p.lean = -6.0f;
                p.headTilt = 10.0f;
                // The feet come together in the jump at 0.35 and spread to 0.65 for the landing,
                // where the crouch also sets in.
                p.stride = 0.35f + 0.3f * f;
                p.bob = 0.35f * (1 - f);
                p.crouch = 0.12f * f;
                p.eyes = f == 0 ? Eyes::Happy : Eyes::Open;
                p.mouth = Mouth::Grin;
                p.sparkles = true;
                add(p);
            }
            break;
        case Kind::Faint:
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.lean = 14.0f + 10.0f * f;
                p.headTilt = 10.0f;
                p.frontArm = 30.0f;
                p.backArm = 160.0f;
                p.eyes = Eyes::Dizzy;
                p.mouth = Mouth::Oh;
                add(p);
            }
            break;
        case Kind::FaintConfirm: {
            Pose p;
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Smile;
            p.headTilt = 8.0f;
            p.frontArm = 40.0f;
            p.frontElbow = 110.0f;
            p.sparkles = true;
            add(p);
            break;
        }
        case Kind::Cheer:
            // Both fists up, the near one pumping forward past the face.
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.frontArm = 15.0f + 12.0f * f;
                p.frontElbow = 60.0f;
                p.backArm = 122.0f - 10.0f * f;
                p.backElbow = -20.0f;
                p.bob = 0.2f * (1 - f);
                p.eyes = Eyes::Happy;
                p.mouth = Mouth::Grin;
                p.sparkles = true;
                add(p);
            }
            break;
        case Kind::Shake:
            for (int f = 0; f < 2; ++f) {
                Pose p;
                p.frame = f;
                p.headTilt = f == 0 ? -24.0f : 10.0f;
                p.lean = f == 0 ? -10.0f : 5.0f;
                p.crouch = 0.3f;
                p.stride = 0.9f;
                p.eyes = Eyes::Closed;
                p.mouth = Mouth::Wide;
                p.motion = f == 0;
                add(p);
            }
            break;
        // Catches state names KindOf has no row for, so that each state in a character's file
        // still gets a sprite.
        case Kind::Other: {
            Pose p;
            p.frontArm = 20.0f;
            p.backArm = 150.0f;
            p.mouth = Mouth::Oh;
            add(p);
            break;
        }
    }
    // A dragon breathes fire where others sing. Fire copies the notes flag, so an open mouth alone
    // is not enough, and a miss is left out by its frown. The comma joins both assignments under
    // the one if; splitting them into two statements would need braces.
    if (look.build == Build::Dragon) {
        for (Frame& f : out)
            if (f.pose.mouth == Mouth::Wide || f.pose.mouth == Mouth::Open)
                f.pose.fire = f.pose.notes, f.pose.micToMouth = false;
    }
    // The order of the steps below matters: tilt and bob are folded into lean and crouch first and
    // cleared after, or their movement would be lost.
    if ((look.details & kDjDesk) != 0) {
        // Behind the desk the feet stay put: the body sways at the hips instead of the whole figure
        // tipping or sliding, and hands that would hang down rest on the decks.
        for (Frame& f : out) {
            Pose& p = f.pose;
            // The second Death frame has a tilt of 11 and a lean of 14, so it bends 25 degrees at
            // the hips.
            p.lean += p.tilt;
            p.tilt = 0.0f;
            p.shiftX = 0.0f;
            // A hop becomes a stretch and a deep crouch a slight dip, both kept small enough for
            // the desk. The first ComboHit frame has crouch 0 and bob 0.35, giving -0.35, which is
            // held at -0.15; the second has 0.12 and passes unchanged.
            p.crouch = std::clamp(p.crouch - p.bob, -0.15f, 0.35f);
            p.bob = 0.0f;
            // Arms below -30 degrees count as hanging. DeathLoop's front arm at -95 goes to the
            // deck, while a hand already reaching, or holding a mic to the mouth, is left alone.
            if (!p.frontReach && !p.micToMouth && p.frontArm < -30.0f) p.frontReach = DeskDeck(look, true);
            // The back arm has a lower limit too, since past -150 degrees it is swung out behind
            // and not hanging. The test is strict, so ComboHit's -150 and Attack's -160 keep their
            // swing, while DeathLoop's -100 goes to the deck.
            if (!p.backReach && p.backArm < -30.0f && p.backArm > -150.0f) p.backReach = DeskDeck(look, false);
        }
    }
    return out;
}

// Draws either the bodies or the effects of one frame. DrawCharacter calls it once for each, with
// the same cast and frame, so both passes work out the same offsets and the effects line up with
// the bodies.
void DrawCast(Painter& p, const Cast& cast, const Frame& frame, bool effects) {
    Pose pose = frame.pose;
    // Hovers 0.45 units up on even frames and 0.57 on odd ones. This comes before the pair is
    // split, so it would carry over to both figures.
    if (cast.floats) pose.bob += 0.45f + 0.12f * static_cast<float>(pose.frame % 2);
    if (cast.pair) {
        Pose behind = pose;
        behind.shiftX -= 1.9f;
        // Puts the partner one frame out of step with the front figure, so anything that depends
        // on the frame number does not move in unison.
        behind.frame += 1;
        Pose front = pose;
        front.shiftX += 1.5f;
        if (effects) {
            DrawEffects(p, cast.partner, behind);
            DrawEffects(p, cast.look, front);
        } else {
            // The partner must be drawn first for the front figure to cover it.
            DrawFigure(p, cast.partner, behind);
            DrawFigure(p, cast.look, front);
        }
        return;
    }
    if (effects)
        DrawEffects(p, cast.look, pose);
    else
        DrawFigure(p, cast.look, pose);
}

// The frame's lower and upper edges in units, the same for every character: 10.6 units high, with
// 0.4 left below the zero line. Every sprite's height and vertical pivot follow from these two.
constexpr float kBottom = -0.4f, kTop = 10.2f;

}  // namespace

// Reads what the drawing needs from a character's JSON file: its name, type, standing height,
// state names and icon names. On failure it returns nothing and puts the reason, with the file's
// path, in error.
std::optional<CharacterTemplate> ReadCharacterTemplate(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // The last argument turns parse exceptions off. Broken text then gives a discarded value,
    // which is not an object, so the check below catches it along with valid JSON of another
    // shape, such as a bare array.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        error = file.string() + " is not JSON";
        return std::nullopt;
    }
    CharacterTemplate t;
    // Without a name in the file, the file name without its extension is used, so "Hero.json"
    // gives "Hero".
    t.name = doc.value("name", file.stem().string());
    // The two components can come in either order, so their presence is only judged after the
    // loop.
    bool rig = false, controller = false;
    for (const auto& component : doc.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        const nlohmann::json fields = component.value("fields", nlohmann::json::object());
        if (type == "CharacterRig") {
            rig = true;
            for (const auto& s : fields.value("states", nlohmann::json::array()))
                if (s.is_object() && s.contains("name") && s["name"].is_string())
                    t.states.push_back(s["name"].get<std::string>());
        } else if (type == "CharController") {
            controller = true;
            t.type = fields.value("type", 0);
            // A position of three numbers, of which only the middle one, the height, is used. Any
            // other shape leaves the default height in place.
            const auto pos = fields.value("_defaultPos", nlohmann::json::array());
            if (pos.is_array() && pos.size() == 3 && pos[1].is_number()) t.defaultY = pos[1].get<float>();
            // A missing icon name becomes an empty string, which DrawIcons takes to mean that no
            // such icon is wanted.
            t.iconFun = fields.value("_iconFun", "");
            t.iconSad = fields.value("_iconSad", "");
        }
    }
    // Both components are required, but their contents are not: a rig with no named states passes,
    // and DrawCharacter then returns no sprites for it.
    if (!rig || !controller) {
        error = file.string() + " has no CharacterRig and CharController";
        return std::nullopt;
    }
    return t;
}

// Gives the sprite's name as character, state and frame number. "Hero" with "Idle" and "Hero" with
// "Hero_Idle" both give "Hero_Idle_0", because the prefix is added only when it is not there yet.
// The test is the same as in KindOf, and the two must agree on what counts as a prefix.
std::string FrameSpriteName(const std::string& name, const std::string& state, int frame) {
    const std::string qualified = state.rfind(name + "_", 0) == 0 ? state : name + "_" + state;
    return qualified + "_" + std::to_string(frame);
}

// Draws every frame of every state in the order the file lists them. Size and pivot are worked out
// once and shared, so the figure does not jump when the animation changes state.
std::vector<SpriteImage> DrawCharacter(const CharacterTemplate& character) {
    const Cast cast = CastFor(character.type);
    // The command maps of the first eight types send "singLEFT" to the right-named state and back.
    // The opponents among them stand unturned on the left, so their art swaps the poses again and
    // a left note points left on screen; the hero is turned round on the player's side, which
    // swaps them already.
    const bool mirrored = character.type > kHero && character.type <= kRocker;
    const float ppu = kCharacterPixelsPerUnit;
    // Rounded, not cut off, because a float product can land just under the whole number and would
    // lose a pixel column.
    const int width = static_cast<int>(std::lround((cast.right - cast.left) * ppu));
    const int height = static_cast<int>(std::lround((kTop - kBottom) * ppu));
    // The object stands at defaultY; its feet go on the floor.
    const float pivotY = (-kBottom + (character.defaultY - kFloorY)) / (kTop - kBottom);
    // Both pivots are fractions of the frame from its lower-left corner. The default sides give
    // 4.6 / 9.2 = 0.5 across. A character whose defaultY equals the floor's height gets 0.4 /
    // 10.6, about 0.038, which is the figure's zero line.
    const float pivotX = -cast.left / (cast.right - cast.left);
    std::vector<SpriteImage> out;
    for (const std::string& state : character.states) {
        Kind kind = KindOf(character.name, state);
        // Only the pose is swapped. The sprite below is still named after the state in the file,
        // so the state keeps its name and shows the opposite direction.
        if (mirrored) kind = Mirrored(kind);
        const std::vector<Frame> frames = FramesFor(kind, cast);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SpriteImage sprite;
            sprite.name = FrameSpriteName(character.name, state, static_cast<int>(i));
            sprite.pixels = Pixmap(width, height);
            sprite.pivot = {pivotX, pivotY};
            // The last argument is the pixel where the figure's zero point falls, counted from the
            // top-left: -left units across and kTop units down. The painter works on this sprite's
            // pixels, so they must already have their size.
            Painter painter(sprite.pixels, ppu, {-cast.left * ppu, kTop * ppu});
            DrawCast(painter, cast, frames[i], false);
            // This sits between the two drawing passes on purpose: the body takes the tint, and
            // the effects drawn next do not.
            if (frames[i].tintAmount > 0.0f) sprite.pixels.Tint(frames[i].tint, frames[i].tintAmount);
            DrawCast(painter, cast, frames[i], true);
            // Moved only after the last drawing call, since the painter draws into this sprite.
            out.push_back(std::move(sprite));
        }
    }
    return out;
}

// Draws up to two heads for each character, a happy one and a sad one, under the names its file
// gives. Heads use the same CastFor looks as the full figures, so a change there shows in both.
std::vector<SpriteImage> DrawIcons(const std::vector<CharacterTemplate>& characters) {
    std::vector<SpriteImage> out;
    constexpr int kSize = 150;
    for (const CharacterTemplate& c : characters) {
        const Cast cast = CastFor(c.type);
        for (int sad = 0; sad < 2; ++sad) {
            const std::string& name = sad ? c.iconSad : c.iconFun;
            if (name.empty()) continue;
            SpriteImage icon;
            icon.name = name;
            icon.pixels = Pixmap(kSize, kSize);
            Pose pose;
            pose.eyes = sad ? Eyes::Sad : Eyes::Happy;
            pose.mouth = sad ? Mouth::Frown : Mouth::Grin;
            pose.look = {0.4f, sad ? -0.6f : 0.2f};
            // Room above the head for hats and hair.
            const float ppu = cast.look.build == Build::Dragon ? 28.0f : 30.0f;
            // The zero point is at pixel (75, 90) from the top-left. At 30 pixels per unit that
            // leaves 3 units above it and 2 below.
            Painter painter(icon.pixels, ppu, {kSize * 0.5f, kSize * 0.6f});
            // Draws one head, moved and scaled into place. The placement object lives until the
            // lambda returns, so each head is drawn inside a placement of its own. The hero's head
            // is mirrored as well.
            auto head = [&](const Look& look, V2 at, float scale) {
                Scoped place(painter, Xform::Translate(at) * Xform::Scale(scale) *
                                          (c.type == kHero ? Xform::MirrorX() : Xform()));
                DrawHead(painter, look, pose);
            };
            if (cast.pair) {
                // Two smaller heads side by side share the square. The partner goes first, so the
                // main look lies on top where they overlap.
                head(cast.partner, {-0.85f, 0.05f}, 0.78f);
                head(cast.look, {0.9f, -0.15f}, 0.78f);
            } else {
                // The witch's tall hat needs room, so her head is set 0.55 units lower and drawn
                // at 0.85 of full size.
                const float lift = cast.look.hat == Hat::Witch ? -0.55f : 0.0f;
                head(cast.look, {cast.look.build == Build::Dragon ? -0.4f : -0.1f, lift},
                     cast.look.hat == Hat::Witch ? 0.85f : 1.0f);
            }
            if (sad) {
                // Tints what has been drawn so far, so the tears have to come after it to keep
                // their own light blue.
                icon.pixels.Tint(Hex(0x5A6AC0), 0.25f);
                // Tears over the tint.
                Scoped place(painter, Xform::Translate({-0.1f, 0.0f}) * (c.type == kHero ? Xform::MirrorX() : Xform()));
                // One tear for each eye, starting 0.3 units under the given point and ending 1.0
                // under it, a little to the side and wider at the bottom.
                for (V2 eye : {V2{0.16f, 0.1f}, V2{0.96f, 0.1f}})
                    painter.Fill(Capsule(eye + V2{0, -0.3f}, eye + V2{0.05f, -1.0f}, 0.08f, 0.13f),
                                 Hex(0x7CC8F0, 0.9f));
            }
            out.push_back(std::move(icon));
        }
    }
    return out;
}

}  // namespace artgen
