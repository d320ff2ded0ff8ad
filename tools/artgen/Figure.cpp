// Figure: the skeleton of a pose and the parts drawn on it, back to front.
#include "Figure.h"

#include "Font.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// This dark ink is more than the outline colour: closed eyes, mouth lines, lashes, straps and the
// hook's rim are painted with it too, so changing it alters facial features as well as contours.
const Rgba kLine = Hex(0x1F1A2B);
// The width is in figure units and is not multiplied by the head radius. A look with a bigger
// headScale therefore keeps the same contour weight, while strokes written as a fraction of r grow
// with the head.
constexpr float kLineW = 0.075f;
// MakeSkeleton and DrawHead both start from this radius and apply the look's headScale themselves,
// so a figure's head and a head drawn alone change together when it is edited.
constexpr float kHeadR = 1.55f;
constexpr float kPi = 3.14159265358979f;

// details is a bit mask, so a d made of several bits would answer true as soon as one of them is
// set.
bool Has(const Look& look, Detail d) {
    return (look.details & d) != 0;
}

// Direction of v in degrees, counter-clockwise from +x, between -180 and 180; {0, 1} gives 90.
// Polar takes the same kind of angle, which lets a direction measured here be fed straight back
// into it.
float Degrees(V2 v) {
    return std::atan2(v.y, v.x) * 180.0f / kPi;
}
// This returns the unit vector along v, not a perpendicular. A near-zero v would divide by almost
// nothing, so it falls back to +x. That matches the 0 degrees Degrees gives for a zero vector, so
// Reach keeps its joint and its end on the same heading when the target sits on the root.
V2 Normal(V2 v) {
    const float l = Length(v);
    return l > 1e-6f ? v * (1.0f / l) : V2{1.0f, 0.0f};
}

// A vertical gradient over the shape's box: lighter at the top, a little darker at the bottom.
Paint Shaded(const Shape& s, Rgba base, float light = 0.2f, float dark = -0.12f) {
    // Only the top and bottom of s are read. A caller may therefore fill one shape with the
    // gradient of another, as the hoodie pocket does with the whole body to match the cloth around
    // it.
    return Linear({0.0f, s.max.y}, Shade(base, light), {0.0f, s.min.y}, Shade(base, dark));
}

// Fills and outlines in one step. Because each call adds its own contour, pieces that should look
// like one body are joined with Union first; separate calls would leave lines where they overlap.
// The bottom always darkens by Shaded's default, and only the highlight can be chosen here.
void Part(Painter& p, const Shape& s, Rgba colour, float light = 0.2f) {
    p.FillOutlined(s, Shaded(s, colour, light), kLine, kLineW);
}

// Two bones from `root` reaching for `target`; the joint bends to the side `bend` (+1 counter-clockwise).
struct Limb {
    // joint is the elbow or knee and end the hand or foot. Props and strings attach to end, which
    // is the point actually reached and may fall short of the target that was asked for.
    V2 root, joint, end;
};

// Solves the triangle of the two bones and the root-to-target line with the law of cosines. With
// bones 1.15 and 1.05 and a target 1.6 straight ahead, cosA is 2.78 / 3.68 = 0.755, so a is about
// 41 degrees. Bend -1 puts the joint at about (0.87, -0.75), and from there the second bone lands
// on the target.
Limb Reach(V2 root, V2 target, float first, float second, float bend) {
    const V2 to = target - root;
    // The distance is held strictly between folded and fully stretched, so a triangle exists. The
    // small margin also keeps d above zero when both bones are equal, as in the legs, where the
    // next formula would otherwise divide by zero. Both bones must be at least 0.001 long, or the
    // lower bound passes the upper one, which std::clamp does not allow.
    const float d = std::clamp(Length(to), std::fabs(first - second) + 1e-3f, first + second - 1e-3f);
    const float base = Degrees(to);
    // Rounding can push the quotient a hair beyond 1 or -1, where acos returns NaN and the whole
    // limb would be lost, hence the second clamp.
    const float cosA = std::clamp((first * first + d * d - second * second) / (2.0f * first * d), -1.0f, 1.0f);
    const float a = std::acos(cosA) * 180.0f / kPi;
    const V2 joint = Polar(root, base + bend * a, first);
    // The clamped distance is used here rather than the target itself. A target out of reach gives
    // an almost straight limb that points at it and stops short, so the bones never stretch.
    const V2 end = root + Normal(to) * d;
    return {root, joint, end};
}

// Poses a limb from angles instead of a target. The first angle is absolute and the second is
// added to it: -90 and 30 with bones 1.15 and 1.05 hang the upper bone straight down and point the
// lower one at -60, ending near (0.53, -2.06) from the root.
Limb Swing(V2 root, float degrees, float bendDegrees, float first, float second) {
    const V2 joint = Polar(root, degrees, first);
    return {root, joint, Polar(joint, degrees + bendDegrees, second)};
}

// Every joint of a pose, in the figure's own units (feet at the origin, before the look's scale).
struct Skeleton {
    // The initial values here are overwritten by MakeSkeleton, which sets the lengths per build. A
    // tweak to a proportion belongs there, not in these defaults.
    float legLength = 2.6f;
    V2 hips;
    float lean = 0.0f;
    float torsoHeight = 2.4f;
    V2 neck;
    V2 head;
    float headAngle = 0.0f;
    float headRadius = kHeadR;
    V2 mouth;
    Limb frontArm, backArm, frontLeg, backLeg;
    V2 frontHip, backHip;

    // Converts torso coordinates, with the hips as origin and y running up the spine, into figure
    // coordinates. Whatever is placed through it turns with the lean; whatever is offset from hips
    // directly stays upright.
    V2 Upper(V2 local) const { return hips + Rotated(local, lean); }
};

// The joints are built outward from the hips, and the order matters: the neck needs the torso
// height, the head needs the neck, and the mouth must be known before the front arm can bring a
// microphone to it. DrawFigure and DrawEffects each call this, so the result must depend on
// nothing but the look and the pose, or effects would drift off the body.
Skeleton MakeSkeleton(const Look& look, const Pose& pose) {
    Skeleton k;
    switch (look.build) {
        case Build::Human:
            k.legLength = 2.6f;
            break;
        case Build::Robot:
            k.legLength = 2.3f;
            break;
        case Build::Dragon:
            k.legLength = 1.8f;
            break;
        case Build::Phantom:
            k.legLength = 1.9f;
            break;
    }
    // The look's leg factor scales the build's length, and the hips, torso and head all rise with
    // it because they are stacked on top.
    k.legLength *= look.legs;
    const float hipY = k.legLength + 0.1f;
    // Crouching lowers the hips while the feet keep their targets, so Reach folds the knees by
    // itself. A human with legs 1 stands with hips at 2.7; crouch 0.5 brings them to 2.2.
    k.hips = {0.0f, hipY - pose.crouch};
    k.lean = pose.lean;
    // Squash changes the height alone. At 0.9 a human torso shrinks from 2.4 to 2.16 with its
    // width unchanged, and the shoulders, neck and head come down with it.
    k.torsoHeight = (look.build == Build::Dragon ? 2.7f : 2.4f) * pose.squash;
    k.headRadius = kHeadR * look.headScale * (look.build == Build::Dragon ? 1.05f : 1.0f);
    k.neck = k.Upper({0.05f, k.torsoHeight});
    k.headAngle = pose.lean + pose.headTilt;
    // The head centre sits 0.86 of a radius from the neck rather than a full one, so the head
    // overlaps the neck. With radius 1.55 the centre is about 1.33 away and roughly 0.22 of the
    // head lies below the neck point.
    k.head = k.neck + Rotated({0.15f, k.headRadius * 0.86f}, k.headAngle);
    // The factors 0.5 and -0.42 repeat the mouth position used in DrawHumanFace and DrawHumanHead.
    // Change them together, because the microphone, the notes and the fire are aimed from this
    // point.
    k.mouth = k.head + Rotated(V2{0.5f, -0.42f} * k.headRadius, k.headAngle);

    const float w = look.bodyWidth;
    const V2 frontShoulder = k.Upper({0.55f * w, k.torsoHeight - 0.4f});
    const V2 backShoulder = k.Upper({-0.5f * w, k.torsoHeight - 0.4f});
    const float upper = look.build == Build::Dragon ? 0.95f : 1.15f;
    const float fore = look.build == Build::Dragon ? 0.9f : 1.05f;
    // The front arm has three sources in strict priority: the microphone pose wins over an
    // explicit reach, and an explicit reach wins over the arm and elbow angles, which are ignored
    // in both other cases.
    if (pose.micToMouth) {
        // The hand aims ahead of and below the mouth, turned with the head. That offset is about
        // 1.29 long. DrawMic centres the ball 0.72 from the hand with radius 0.27, so when the arm
        // can reach, the ball ends about 0.3 before the lips.
        const V2 target = k.mouth + Rotated(V2{0.75f, -1.05f}, k.headAngle);
        k.frontArm = Reach(frontShoulder, target, upper, fore, -1.0f);
    } else if (pose.frontReach) {
        // A reach target is a point in figure coordinates, with the feet at the origin, not an
        // offset from the shoulder. DeskDeck returns points in this same space.
        k.frontArm = Reach(frontShoulder, *pose.frontReach, upper, fore, -1.0f);
    } else {
        // The angles are absolute: leaning moves the shoulder but does not turn the arm, so a pose
        // that leans has to adjust its arm angles itself if the arm is to follow.
        k.frontArm = Swing(frontShoulder, pose.frontArm, pose.frontElbow, upper, fore);
    }
    k.backArm = pose.backReach ? Reach(backShoulder, *pose.backReach, upper, fore, -1.0f)
                               : Swing(backShoulder, pose.backArm, pose.backElbow, upper, fore);

    k.frontHip = k.hips + V2{0.42f * w, 0.0f};
    k.backHip = k.hips + V2{-0.42f * w, 0.0f};
    // Two equal halves let the leg fold almost completely, and together they are 0.1 shorter than
    // the standing hip height.
    const float thigh = k.legLength * 0.5f, shin = k.legLength * 0.5f;
    // The foot targets are ankle points 0.25 above the ground; DrawLeg places the shoe around
    // them. Stride moves them apart symmetrically about x = 0.1, so stride 0.8 gives 0.9 and -0.7.
    // If a stride is too long for the leg, Reach stops short and the foot lifts.
    const V2 frontFoot{pose.stride + 0.1f, 0.25f}, backFoot{-pose.stride + 0.1f, 0.25f};
    k.frontLeg = Reach(k.frontHip, frontFoot, thigh, shin, -1.0f);
    k.backLeg = Reach(k.backHip, backFoot, thigh, shin, -1.0f);
    return k;
}

// The rightmost factor acts first: scale, then tilt, then shift. Scaling and tilting therefore
// pivot on the feet, and shiftX and bob are not multiplied by the look's scale. DrawFigure and
// DrawEffects must share this transform to stay aligned.
Xform RootOf(const Look& look, const Pose& pose) {
    return Xform::Translate({pose.shiftX, pose.bob}) * Xform::Rotate(pose.tilt) * Xform::Scale(look.scale);
}

// ---- the face ----

void DrawEye(Painter& p, V2 c, float r, const Look& look, const Pose& pose, bool front) {
    // Sizes are fractions of the head radius r, and c is relative to the head's centre, so the
    // caller must already have moved the painter to the head.
    const float ew = 0.2f * r, eh = 0.26f * r;
    const float stroke = 0.045f * r;
    switch (pose.eyes) {
        case Eyes::Open:
        case Eyes::Wide:
        case Eyes::Angry:
        case Eyes::Sad: {
            // Wide eyes get a larger white but a smaller iris, and the contrast is what reads as
            // shock. With r = 1.55 the white's half-width grows from 0.31 to 0.37 while the iris
            // drops from 0.23 to 0.12. Sad uses the same eye as Open; only the brows tell them
            // apart.
            const float grow = pose.eyes == Eyes::Wide ? 1.2f : 1.0f;
            p.FillOutlined(Ellipse(c, {ew * grow, eh * grow}), Hex(0xFFFFFF), kLine, kLineW * 0.9f);
            // The gaze moves iris and pupil together, up to 0.07r sideways and 0.08r vertically
            // for a look of 1. The highlight is offset from the same point, so it travels along.
            const V2 at = c + V2{pose.look.x * 0.07f * r, pose.look.y * 0.08f * r};
            const float iris = pose.eyes == Eyes::Wide ? 0.08f * r : 0.15f * r;
            p.Fill(Circle(at, iris), look.iris);
            p.Fill(Circle(at, iris * 0.5f), Hex(0x0C0A12));
            p.Fill(Circle(at + V2{0.05f * r, 0.07f * r}, 0.045f * r), Hex(0xFFFFFF));
            if (pose.eyes == Eyes::Angry) {
                // A lid slanting down towards the nose.
                const float dir = front ? -1.0f : 1.0f;
                // The lid is a patch in the face colour laid over the finished eye, so it has to
                // come after the iris. For the front eye dir is -1: its lower edge runs from -0.1
                // eh on the inner, left side to 0.7 eh on the outer side. The back eye mirrors
                // this.
                p.Fill(Polygon({c + V2{-ew * 1.4f, eh * 1.3f}, c + V2{ew * 1.4f, eh * 1.3f},
                                c + V2{ew * 1.4f, eh * (0.3f - 0.4f * dir)},
                                c + V2{-ew * 1.4f, eh * (0.3f + 0.4f * dir)}}),
                       look.build == Build::Dragon ? look.top : look.skin);
            }
            if (Has(look, kLashes)) {
                p.Fill(Stroke({c + V2{ew * 0.6f, eh * 0.8f}, c + V2{ew * 1.3f, eh * 1.25f}}, stroke * 0.7f), kLine);
                p.Fill(Stroke({c + V2{ew * 0.95f, eh * 0.4f}, c + V2{ew * 1.55f, eh * 0.7f}}, stroke * 0.7f), kLine);
            }
            break;
        }
        case Eyes::Happy:
            p.Fill(Stroke(Arc(c + V2{0, -0.05f * r}, {ew, eh * 0.9f}, 15.0f, 165.0f, 10), stroke), kLine);
            break;
        case Eyes::Closed: {
            // Squeezed shut: > on the back eye, < on the front one.
            const float dir = front ? 1.0f : -1.0f;
            p.Fill(
                Stroke({c + V2{-ew * dir, eh * 0.7f}, c + V2{ew * dir, 0.0f}, c + V2{-ew * dir, -eh * 0.7f}}, stroke),
                kLine);
            break;
        }
        case Eyes::Dead:
            p.Fill(Stroke({c + V2{-ew, eh * 0.8f}, c + V2{ew, -eh * 0.8f}}, stroke), kLine);
            p.Fill(Stroke({c + V2{-ew, -eh * 0.8f}, c + V2{ew, eh * 0.8f}}, stroke), kLine);
            break;
        case Eyes::Dizzy: {
            // Two full turns with the radius growing evenly from zero. Halfway, at i = 12, the
            // point has turned 360 degrees and lies 0.55 ew from the centre.
            std::vector<V2> spiral;
            for (int i = 0; i <= 24; ++i) {
                const float t = static_cast<float>(i) / 24.0f;
                spiral.push_back(Polar(c, t * 720.0f, ew * 1.1f * t));
            }
            p.Fill(Stroke(spiral, stroke * 0.8f), kLine);
            break;
        }
    }
}

void DrawBrows(Painter& p, V2 back, V2 front, float r, const Pose& pose, Rgba colour) {
    // Angry and sad differ only in the sign of tiltIn. With r = 1 and 0.16, the inner ends sit at
    // 0.34 above the eye and the outer ones at 0.50; with -0.14 they sit at 0.49 and 0.35.
    float tiltIn = 0.0f, raise = 0.0f;  // tiltIn > 0: the inner ends go down (angry)
    switch (pose.eyes) {
        case Eyes::Angry:
            tiltIn = 0.16f;
            break;
        case Eyes::Sad:
        case Eyes::Closed:
            tiltIn = -0.14f;
            break;
        case Eyes::Wide:
            raise = 0.12f;
            break;
        case Eyes::Dead:
        case Eyes::Dizzy:
            // Crossed-out and spiral eyes are drawn without brows, so nothing is painted for them.
            return;
        default:
            break;
    }
    // Heights are measured from the eye centres passed in, which lets the dragon reuse this with
    // its own eye positions. Wide lifts the brows from 0.42r to 0.54r.
    const float y = 0.42f * r + raise * r, half = 0.17f * r;
    // The inner end of each brow is the one nearer the other eye.
    p.Fill(Stroke({back + V2{-half, y + tiltIn * r * 0.5f}, back + V2{half, y - tiltIn * r * 0.5f}}, 0.05f * r),
           colour);
    p.Fill(Stroke({front + V2{-half, y - tiltIn * r * 0.5f}, front + V2{half, y + tiltIn * r * 0.5f}}, 0.05f * r),
           colour);
}

void DrawMouth(Painter& p, V2 c, float r, const Look& look, const Pose& pose) {
    const Rgba inside = Hex(0x5A1426), tongue = Hex(0xF0708A);
    // Lipstick colours the smile, the frown, the flat line and the rim of the two open mouths.
    // Grin and Oh use the plain ink whatever the look says.
    const Rgba lips = Has(look, kLipstick) ? Hex(0xD01E48) : kLine;
    const float stroke = 0.05f * r;
    auto open = [&](V2 radii) {
        const Shape mouth = Ellipse(c, radii);
        p.FillOutlined(mouth, inside, lips, Has(look, kLipstick) ? kLineW * 1.6f : kLineW);
        // Tongue and teeth are larger than the space they show in and are cut to the mouth
        // ellipse, so they follow its curve at any size. For Mouth::Open with r = 1 the tongue
        // would reach down to -0.29, but the mouth ends at -0.2.
        p.Fill(Intersect(Ellipse(c, radii), Ellipse(c + V2{0.0f, -radii.y * 0.85f}, {radii.x * 0.75f, radii.y * 0.6f})),
               tongue);
        // Upper teeth.
        p.Fill(Intersect(Ellipse(c, radii), Box(c + V2{0.0f, radii.y * 0.95f}, {radii.x, radii.y * 0.22f})),
               Hex(0xFFFFFF));
    };
    switch (pose.mouth) {
        case Mouth::Smile:
            p.Fill(Stroke(Arc(c + V2{0, 0.06f * r}, {0.2f * r, 0.14f * r}, 200.0f, 340.0f, 12), stroke), lips);
            break;
        case Mouth::Grin: {
            // The arc covers just the lower half of the ellipse. Closing it as a polygon adds the
            // straight upper edge, which gives the half-moon of a toothy grin.
            std::vector<V2> d = Arc(c + V2{0, 0.05f * r}, {0.24f * r, 0.22f * r}, 180.0f, 360.0f, 14);
            const Shape s = Polygon(d);
            p.FillOutlined(s, Hex(0xFFFFFF), kLine, kLineW);
            p.Fill(Intersect(Polygon(d), Ellipse(c + V2{0, -0.17f * r}, {0.14f * r, 0.07f * r})), tongue);
            break;
        }
        case Mouth::Open:
            open({0.17f * r, 0.2f * r});
            break;
        case Mouth::Wide:
            open({0.24f * r, 0.3f * r});
            break;
        case Mouth::Oh:
            p.FillOutlined(Ellipse(c, {0.1f * r, 0.13f * r}), inside, kLine, kLineW);
            break;
        case Mouth::Frown:
            p.Fill(Stroke(Arc(c + V2{0, -0.12f * r}, {0.18f * r, 0.12f * r}, 20.0f, 160.0f, 12), stroke), lips);
            break;
        case Mouth::Flat:
            p.Fill(Stroke({c + V2{-0.15f * r, 0}, c + V2{0.15f * r, -0.02f * r}}, stroke), lips);
            break;
    }
}

void DrawHumanFace(Painter& p, float r, const Look& look, const Pose& pose) {
    // The face is turned to the right, so both eyes and the mouth sit off centre towards +x.
    // DrawEffects repeats these eye positions for the tears; moving the eyes here means moving
    // them there too.
    const V2 back{0.1f * r, 0.08f * r}, front{0.62f * r, 0.08f * r};
    const V2 mouth{0.5f * r, -0.42f * r};
    if (Has(look, kBeard)) {
        // The beard is the low part of a disc slightly larger than the head, with an ellipse cut
        // out above it to free the cheeks. The chin tuft is joined on before outlining, so no line
        // runs between them. It is drawn early because eyes, moustache and mouth must lie on top.
        const Shape beard =
            Subtract(Intersect(Circle({0, 0}, r * 1.02f), Ellipse({0.3f * r, -0.62f * r}, {0.95f * r, 0.62f * r})),
                     Ellipse({0.45f * r, -0.05f * r}, {0.7f * r, 0.38f * r}));
        p.FillOutlined(Union(beard, Ellipse({0.35f * r, -0.95f * r}, {0.55f * r, 0.42f * r})),
                       Shaded(beard, look.hairColour), kLine, kLineW);
    }
    // Cheeks.
    if (pose.eyes != Eyes::Dead) {
        p.Fill(Ellipse({0.8f * r, -0.25f * r}, {0.15f * r, 0.09f * r}), Hex(0xFF6F91, 0.45f));
        p.Fill(Ellipse({-0.12f * r, -0.25f * r}, {0.14f * r, 0.08f * r}), Hex(0xFF6F91, 0.45f));
    }
    if (Has(look, kFreckles)) {
        for (V2 f : {V2{0.72f, -0.12f}, V2{0.84f, -0.18f}, V2{0.78f, -0.05f}, V2{-0.05f, -0.12f}, V2{0.05f, -0.18f}})
            p.Fill(Circle(f * r, 0.025f * r), Shade(look.skin, -0.35f));
    }
    // Both eyes go down before the eyewear, which hides or tints them simply by being painted
    // later. The order from here to the end of the function is therefore part of the look.
    DrawEye(p, back, r, look, pose, false);
    DrawEye(p, front, r, look, pose, true);
    if (Has(look, kHalfMask)) {
        // The mask is clipped to just inside the head's edge and has a hole at the front eye. The
        // eye drawn earlier shows through that hole, and a small glowing dot is then put over its
        // centre.
        const Shape mask =
            Subtract(Intersect(Circle({0, 0}, r * 0.99f), Ellipse({0.62f * r, 0.12f * r}, {0.42f * r, 0.5f * r})),
                     Ellipse(front, {0.14f * r, 0.12f * r}));
        p.FillOutlined(mask, Linear({0, 0.6f * r}, Hex(0xFFFFFF), {0, -0.4f * r}, Hex(0xD8D4E8)), kLine, kLineW);
        p.Fill(Circle(front, 0.06f * r), Hex(0xFFE98A));
    }
    if (Has(look, kSunglasses)) {
        const Shape lens1 = Box(back + V2{0, 0.02f * r}, {0.24f * r, 0.16f * r}, 0.08f * r);
        const Shape lens2 = Box(front + V2{0, 0.02f * r}, {0.24f * r, 0.16f * r}, 0.08f * r);
        p.Fill(Stroke({back + V2{0.2f * r, 0.08f * r}, front + V2{-0.2f * r, 0.08f * r}}, 0.03f * r), kLine);
        p.Fill(Stroke({back + V2{-0.22f * r, 0.08f * r}, V2{-0.6f * r, 0.15f * r}}, 0.03f * r), kLine);
        p.FillOutlined(lens1, Linear({0, 0.2f * r}, Hex(0x4A4A6A), {0, -0.1f * r}, Hex(0x14141E)), kLine,
                       kLineW * 0.7f);
        p.FillOutlined(lens2, Linear({0, 0.2f * r}, Hex(0x4A4A6A), {0, -0.1f * r}, Hex(0x14141E)), kLine,
                       kLineW * 0.7f);
        p.Fill(Stroke({front + V2{-0.12f * r, 0.1f * r}, front + V2{-0.02f * r, 0.0f}}, 0.02f * r),
               Hex(0xFFFFFF, 0.8f));
    }
    if (Has(look, kEyepatch)) {
        p.Fill(Stroke({V2{-0.95f * r, 0.45f * r}, front + V2{0.25f * r, 0.2f * r}}, 0.035f * r), kLine);
        p.FillOutlined(Ellipse(front, {0.2f * r, 0.2f * r}), Hex(0x1A1A22), kLine, kLineW * 0.5f);
    }
    // A brow in the hair colour could fade against the white mask, so masked faces get ink brows.
    // Others use the hair colour made a little darker, and sunglasses drop the brows altogether.
    const Rgba browColour = Has(look, kHalfMask) ? kLine : Shade(look.hairColour, -0.2f);
    if (!Has(look, kSunglasses)) DrawBrows(p, back, front, r, pose, browColour);
    if (Has(look, kRoundGlasses)) {
        // Round frames; the far lens is seen edge-on, so narrower.
        const Rgba frame = Hex(0x26202E);
        // The lens centres are pushed slightly apart so the frames do not collide. The far lens
        // ends at 0.29r and the near one begins at 0.33r, leaving 0.04r for the bridge. The glass
        // is filled at low opacity so the eyes stay visible.
        const V2 farLens = back + V2{-0.04f * r, 0.0f}, nearLens = front + V2{0.04f * r, 0.0f};
        const V2 farRadii{0.23f * r, 0.33f * r}, nearRadii{0.33f * r, 0.33f * r};
        p.Fill(Ellipse(farLens, farRadii), Hex(0xD8F2FF, 0.12f));
        p.Fill(Ellipse(nearLens, nearRadii), Hex(0xD8F2FF, 0.12f));
        p.Fill(Stroke(Arc(farLens, farRadii, 0.0f, 360.0f, 20), 0.05f * r), frame);
        p.Fill(Stroke(Arc(nearLens, nearRadii, 0.0f, 360.0f, 20), 0.05f * r), frame);
        p.Fill(Stroke(Bezier(farLens + V2{farRadii.x, 0.05f * r}, V2{0.38f * r, 0.16f * r},
                             nearLens + V2{-nearRadii.x, 0.05f * r}, 6),
                      0.04f * r),
               frame);
        p.Fill(Stroke({farLens + V2{-farRadii.x, 0.06f * r}, V2{-0.42f * r, 0.02f * r}}, 0.04f * r), frame);
        p.Fill(Stroke(Arc(nearLens, {0.2f * r, 0.2f * r}, 110.0f, 150.0f, 5), 0.035f * r), Hex(0xFFFFFF, 0.75f));
    }
    // The nose.
    if (Has(look, kLongNose)) {
        // The nose extends to about 1.6r, well past the head. Its gradient comes from a small
        // circle spanning roughly 0.2r above and below zero instead of from the slanted capsule.
        p.FillOutlined(Capsule({0.82f * r, -0.1f * r}, {1.55f * r, -0.02f * r}, 0.13f * r, 0.07f * r),
                       Shaded(Circle({1.2f * r, 0}, 0.2f * r), look.skin), kLine, kLineW);
    } else {
        p.Fill(Stroke(Arc({0.92f * r, -0.14f * r}, {0.07f * r, 0.07f * r}, 90.0f, 250.0f, 8), 0.028f * r),
               Shade(look.skin, -0.3f));
    }
    if (Has(look, kMoustache)) {
        // Two ellipses tilted opposite ways are merged so that one contour surrounds the
        // moustache. It comes before the mouth, and an opened mouth is painted over its lower
        // edge.
        p.FillOutlined(Union(Ellipse(mouth + V2{-0.14f * r, 0.15f * r}, {0.2f * r, 0.08f * r}, 12.0f),
                             Ellipse(mouth + V2{0.16f * r, 0.15f * r}, {0.2f * r, 0.08f * r}, -12.0f)),
                       look.hairColour, kLine, kLineW * 0.8f);
    }
    DrawMouth(p, mouth, r, look, pose);
}

// ---- hair and hats ----

Shape HairCap(float r) {
    // A large ellipse set back on the skull, minus another over the face, leaves a crescent across
    // the crown and back. It tops out at 1.22r, and the hairline is at 0.54r where the cut is
    // highest. Most front styles start from this cap and add to it.
    return Subtract(Ellipse({-0.18f * r, 0.24f * r}, {1.12f * r, 0.98f * r}),
                    Ellipse({0.48f * r, -0.36f * r}, {0.98f * r, 0.9f * r}));
}

// The part of a hairstyle that hangs behind everything. DrawFigure calls it before the arms and
// torso so that hair falls behind the shoulders. Styles not listed have nothing at the back and
// rely on DrawHairFront alone.
void DrawHairBack(Painter& p, float r, const Look& look) {
    const Rgba c = look.hairColour;
    switch (look.hair) {
        case Hair::Long: {
            const Shape s = Union(Box({-0.4f * r, -0.7f * r}, {0.85f * r, 1.2f * r}, 0.55f * r),
                                  Circle({-0.15f * r, 0.1f * r}, 1.1f * r));
            Part(p, s, c, 0.15f);
            break;
        }
        case Hair::Volume: {
            Shape s = Ellipse({-0.25f * r, 0.15f * r}, {1.5f * r, 1.35f * r});
            // Seven tufts at 40 to 280 degrees in steps of 40 roughen the rim over the crown and
            // the back. The face side gets none, and DrawHairFront adds the tufts seen there.
            for (int i = 0; i < 7; ++i)
                s = Union(s, Circle(Polar({-0.25f * r, 0.15f * r}, 40.0f + 40.0f * i, 1.35f * r), 0.38f * r));
            Part(p, s, c, 0.15f);
            break;
        }
        case Hair::Pigtails:
            for (float side : {-1.0f, 1.0f}) {
                // The two tails are not mirror images: the back one hangs at -1.05r and the front
                // one at 0.7r, in keeping with the turned head.
                const V2 at{side < 0 ? -1.05f * r : 0.7f * r, -0.35f * r};
                Part(p, Ellipse(at, {0.42f * r, 0.62f * r}, side * 20.0f), c, 0.15f);
            }
            break;
        case Hair::Bun:
            Part(p, Circle({-0.62f * r, 0.85f * r}, 0.45f * r), c, 0.15f);
            break;
        case Hair::Bob:
            Part(p, Box({-0.2f * r, -0.15f * r}, {1.05f * r, 0.9f * r}, 0.45f * r), c, 0.15f);
            break;
        default:
            break;
    }
}

// Painted after the face, so fringe and cap cover brows and forehead where they overlap. Long,
// Bob, Bun, Pigtails and Volume also need their DrawHairBack half to be complete.
void DrawHairFront(Painter& p, float r, const Look& look) {
    const Rgba c = look.hairColour;
    switch (look.hair) {
        case Hair::None:
            break;
        case Hair::Short:
        case Hair::Long:
        case Hair::Bun:
        case Hair::TwinBuns:
        case Hair::Pigtails:
        case Hair::Bob: {
            Shape cap = HairCap(r);
            // A fringe of three locks at the front; hair pulled up into buns leaves the brow clear.
            for (int i = 0; i < (look.hair == Hair::TwinBuns ? 0 : 3); ++i) {
                // Each lock steps forward by 0.26r and down by 0.1r, following the slope of the
                // hairline: the bases run from (0.05, 0.72)r to (0.57, 0.52)r, and the tips hang
                // 0.32r below them.
                const V2 base{0.05f * r + 0.26f * r * i, 0.72f * r - 0.1f * r * i};
                cap = Union(cap, Polygon({base + V2{-0.2f * r, 0.2f * r}, base + V2{0.22f * r, 0.18f * r},
                                          base + V2{0.1f * r, -0.32f * r}}));
            }
            Part(p, cap, c, 0.22f);
            p.Fill(Stroke(Arc({-0.2f * r, 0.25f * r}, {0.75f * r, 0.6f * r}, 100.0f, 140.0f, 8), 0.05f * r),
                   Shade(c, 0.45f));
            if (look.hair == Hair::TwinBuns) {
                // Strands combed back from the brow towards the buns.
                for (int i = 0; i < 3; ++i) {
                    const float t = static_cast<float>(i);
                    p.Fill(Stroke(Bezier({(0.62f - 0.34f * t) * r, (0.5f + 0.1f * t) * r},
                                         {(0.25f - 0.3f * t) * r, (0.85f + 0.05f * t) * r},
                                         {(0.05f - 0.45f * t) * r, (0.92f - 0.02f * t) * r}, 8),
                                  0.035f * r),
                           Shade(c, -0.2f));
                }
                // Two big buns high on the crown, each wound round and tied at its base.
                for (V2 at : {V2{-0.78f * r, 1.08f * r}, V2{0.22f * r, 1.32f * r}}) {
                    Part(p, Circle(at, 0.48f * r), c, 0.3f);
                    p.Fill(Stroke(Arc(at, {0.32f * r, 0.3f * r}, 200.0f, 290.0f, 8), 0.045f * r), Shade(c, -0.2f));
                    p.Fill(Stroke(Arc(at, {0.3f * r, 0.28f * r}, 70.0f, 150.0f, 8), 0.05f * r), Shade(c, 0.5f));
                    // The sign of at.x tells the back bun from the front one. The tie is placed
                    // 0.42r from the bun's centre on the side facing the head, turned by 38 or -8
                    // degrees, and its ellipse gets the same angle so it lies across the base.
                    const V2 tie = at + Rotated({0.0f, -0.42f * r}, at.x < 0 ? 38.0f : -8.0f);
                    p.FillOutlined(Ellipse(tie, {0.22f * r, 0.09f * r}, at.x < 0 ? 38.0f : -8.0f), look.accent, kLine,
                                   kLineW * 0.7f);
                }
            }
            break;
        }
        case Hair::Curly: {
            // Short curls: round tufts all along the rim of the cap, a little curl over the brow.
            Shape s = HairCap(r);
            // The tufts, at 40 to 200 degrees in steps of 20, are joined to the cap before it is
            // drawn. The outline then runs round the outer bumps only and the inside stays free of
            // lines.
            for (int i = 0; i < 9; ++i)
                s = Union(s, Circle(Polar({-0.15f * r, 0.22f * r}, 40.0f + 20.0f * i, 0.95f * r), 0.22f * r));
            s = Union(s, Circle({0.55f * r, 0.74f * r}, 0.18f * r));
            Part(p, s, c, 0.2f);
            for (int i = 0; i < 7; ++i) {
                // Odd curls sit nearer the centre than even ones, and each is turned 50 degrees
                // further than the last, which keeps the pattern from looking like a neat row.
                const V2 at = Polar({-0.2f * r, 0.25f * r}, 55.0f + 22.0f * i, (i % 2 ? 0.62f : 0.8f) * r);
                p.Fill(Stroke(Arc(at, {0.1f * r, 0.1f * r}, 30.0f + 50.0f * i, 250.0f + 50.0f * i, 8), 0.03f * r),
                       WithAlpha(Shade(c, 0.3f), 0.7f));
            }
            break;
        }
        case Hair::Pompadour: {
            Shape s = Union(HairCap(r), Ellipse({0.35f * r, 0.95f * r}, {0.9f * r, 0.45f * r}, 12.0f));
            s = Union(s, Circle({0.95f * r, 0.92f * r}, 0.3f * r));
            Part(p, s, c, 0.3f);
            p.Fill(Stroke(Bezier({-0.3f * r, 1.0f * r}, {0.3f * r, 1.35f * r}, {0.95f * r, 1.05f * r}), 0.05f * r),
                   Shade(c, 0.5f));
            break;
        }
        case Hair::Slick: {
            const Shape s = Union(HairCap(r), Ellipse({0.25f * r, 0.85f * r}, {0.75f * r, 0.28f * r}, 8.0f));
            Part(p, s, c, 0.35f);
            p.Fill(Stroke(Bezier({-0.6f * r, 0.6f * r}, {0.0f, 1.05f * r}, {0.7f * r, 0.9f * r}), 0.05f * r),
                   Shade(c, 0.55f));
            p.Fill(Stroke(Arc({0.95f * r, 0.7f * r}, {0.15f * r, 0.15f * r}, 90.0f, 300.0f, 10), 0.05f * r), c);
            break;
        }
        case Hair::Mohawk: {
            Shape s = Ellipse({-0.1f * r, 0.95f * r}, {0.5f * r, 0.18f * r});
            for (int i = 0; i < 5; ++i) {
                // Spikes start at -0.7r and follow every 0.33r, with odd ones 0.12r taller. They
                // are wider than their spacing, so they merge into one crest. No cap is added,
                // which leaves the sides of the head bare.
                const float x = -0.7f * r + 0.33f * r * i;
                s = Union(s, Polygon({{x - 0.22f * r, 0.85f * r},
                                      {x + 0.1f * r, (1.75f + 0.12f * (i % 2)) * r},
                                      {x + 0.3f * r, 0.88f * r}}));
            }
            Part(p, s, c, 0.3f);
            break;
        }
        case Hair::Volume: {
            Shape s = HairCap(r);
            for (int i = 0; i < 4; ++i)
                s = Union(s, Circle({-0.3f * r + 0.38f * r * i, 0.85f * r - 0.06f * r * i}, 0.32f * r));
            Part(p, s, c, 0.25f);
            break;
        }
    }
}

// Hats are painted over face and hair without trimming either, so a hat has to be large enough to
// cover the hair it sits on. Helmets and hoods are full discs with a window cut out, through which
// the face painted earlier remains visible.
void DrawHat(Painter& p, float r, const Look& look) {
    const Rgba c = look.hatColour, a = look.hatAccent;
    switch (look.hat) {
        case Hat::None:
            break;
        case Hat::Witch: {
            Part(p, Ellipse({0.05f * r, 0.62f * r}, {1.95f * r, 0.34f * r}, -6.0f), c, 0.15f);
            std::vector<V2> cone = {{-0.85f * r, 0.7f * r}, {0.9f * r, 0.62f * r},   {0.45f * r, 1.6f * r},
                                    {0.1f * r, 2.4f * r},   {-0.45f * r, 2.75f * r}, {-1.15f * r, 2.55f * r},
                                    {-0.4f * r, 2.3f * r},  {-0.45f * r, 1.6f * r}};
            // The cone is drawn after the brim to hide the brim's middle. The band below is cut
            // from the same enlarged cone, so its ends follow the slanting sides; if the cone's
            // size changes, both uses must change.
            const Shape s = Grow(Polygon(cone), 0.05f * r);
            Part(p, s, c, 0.2f);
            p.FillOutlined(
                Intersect(Grow(Polygon(cone), 0.05f * r), Box({0, 0.9f * r}, {2.0f * r, 0.16f * r}, 0.0f, -3.0f)), a,
                kLine, kLineW * 0.6f);
            p.FillOutlined(Box({0.05f * r, 0.9f * r}, {0.17f * r, 0.15f * r}, 0.03f * r), Hex(0xFFD54A), kLine,
                           kLineW * 0.6f);
            p.Fill(Star({-1.1f * r, 2.52f * r}, 0.2f * r, 0.08f * r, 5), Hex(0xFFE16A));
            break;
        }
        case Hat::Knight: {
            // The window spans -0.62r to 0.38r in height, which keeps the centres of both eyes and
            // the mouth in view.
            const Shape helmet = Subtract(Circle({-0.02f * r, 0.04f * r}, 1.1f * r),
                                          Box({0.62f * r, -0.12f * r}, {0.62f * r, 0.5f * r}, 0.32f * r));
            p.FillOutlined(helmet, Linear({0, 1.1f * r}, Hex(0xEEF2F8), {0, -1.0f * r}, Hex(0x8C98AC)), kLine, kLineW);
            p.Fill(Stroke({{-0.1f * r, 1.1f * r}, {-0.1f * r, -0.95f * r}}, 0.05f * r), Hex(0xB8C2D2));
            for (float y : {0.55f, 0.0f, -0.55f}) p.Fill(Circle({-0.75f * r, y * r}, 0.06f * r), Hex(0x6C7890));
            Shape plume = Circle({-0.1f * r, 1.2f * r}, 0.3f * r);
            // Each puff moves 0.28r further back, sinks with the square of i and gets smaller,
            // which bends the plume into an arc. The last one, i = 4, is at about (-1.22, 0.58)r
            // with radius 0.2r.
            for (int i = 1; i < 5; ++i)
                plume = Union(plume, Circle({-0.1f * r - 0.28f * r * i, 1.25f * r - 0.12f * r * i * i * 0.35f},
                                            (0.32f - 0.03f * i) * r));
            Part(p, plume, c, 0.25f);
            break;
        }
        case Hat::Tricorn: {
            std::vector<V2> hat = {{-1.4f * r, 0.58f * r},
                                   {1.45f * r, 0.62f * r},
                                   {0.95f * r, 1.3f * r},
                                   {0.1f * r, 1.05f * r},
                                   {-0.95f * r, 1.38f * r}};
            Part(p, Grow(Polygon(hat), 0.08f * r), c, 0.15f);
            p.Fill(Stroke({{-1.35f * r, 0.6f * r}, {0.1f * r, 0.7f * r}, {1.4f * r, 0.64f * r}}, 0.05f * r), a);
            // A skull badge.
            p.FillOutlined(Circle({0.05f * r, 0.98f * r}, 0.15f * r), Hex(0xFFFFFF), kLine, kLineW * 0.5f);
            p.Fill(Circle({0.0f, 0.99f * r}, 0.035f * r), kLine);
            p.Fill(Circle({0.1f * r, 0.99f * r}, 0.035f * r), kLine);
            break;
        }
        case Hat::Captain: {
            Part(p, Box({-0.05f * r, 0.95f * r}, {1.1f * r, 0.34f * r}, 0.3f * r, 4.0f), Hex(0xFFFFFF), 0.05f);
            Part(p, Box({-0.05f * r, 0.58f * r}, {1.02f * r, 0.15f * r}, 0.06f * r), c, 0.2f);
            Part(p, Ellipse({0.75f * r, 0.42f * r}, {0.7f * r, 0.14f * r}, -6.0f), Hex(0x1A1A26), 0.25f);
            p.FillOutlined(Star({0.15f * r, 0.62f * r}, 0.2f * r, 0.1f * r, 5), Hex(0xFFD54A), kLine, kLineW * 0.5f);
            break;
        }
        case Hat::Racer: {
            const Shape helmet = Subtract(Circle({-0.05f * r, 0.05f * r}, 1.14f * r),
                                          Box({0.62f * r, -0.14f * r}, {0.62f * r, 0.5f * r}, 0.3f * r));
            Part(p, helmet, c, 0.3f);
            // The stripe is clipped to the helmet shrunk by 0.06r, so it stops short of the edge
            // and does not paint over the contour already drawn there.
            p.Fill(Intersect(Grow(helmet, -0.06f * r), Box({-0.35f * r, 0.2f * r}, {0.16f * r, 1.2f * r}, 0.0f, 10.0f)),
                   a);
            p.FillOutlined(Box({0.55f * r, 0.58f * r}, {0.62f * r, 0.14f * r}, 0.1f * r, -8.0f),
                           Linear({0, 0.7f * r}, Hex(0x8FD8FF), {0, 0.45f * r}, Hex(0x2C6E9C)), kLine, kLineW);
            break;
        }
        case Hat::Hood: {
            // The slit runs only from -0.12r to 0.36r, so the cloth covers the mouth at -0.42r.
            // DrawHumanHead draws the mouth again after the hat for this reason.
            const Shape hood = Subtract(Circle({-0.05f * r, 0.02f * r}, 1.08f * r),
                                        Box({0.55f * r, 0.12f * r}, {0.65f * r, 0.24f * r}, 0.15f * r));
            Part(p, hood, c, 0.18f);
            // The headband and its tails.
            p.FillOutlined(
                Intersect(Circle({-0.05f * r, 0.02f * r}, 1.1f * r), Box({0, 0.52f * r}, {2.0f * r, 0.13f * r})), a,
                kLine, kLineW * 0.6f);
            p.FillOutlined(Polygon({{-1.0f * r, 0.6f * r}, {-1.9f * r, 0.95f * r}, {-1.75f * r, 0.55f * r}}), a, kLine,
                           kLineW * 0.6f);
            p.FillOutlined(Polygon({{-1.0f * r, 0.5f * r}, {-1.85f * r, 0.3f * r}, {-1.6f * r, 0.05f * r}}), a, kLine,
                           kLineW * 0.6f);
            break;
        }
        case Hat::Beanie: {
            // Subtracting the box removes everything below 0.45r and leaves a flat cut edge. The
            // band, which covers 0.34r to 0.66r, is drawn next and hides it.
            const Shape dome =
                Subtract(Circle({-0.02f * r, 0.2f * r}, 1.06f * r), Box({0, -0.45f * r}, {2.0f * r, 0.9f * r}));
            Part(p, dome, c, 0.2f);
            p.FillOutlined(Box({-0.02f * r, 0.5f * r}, {1.06f * r, 0.16f * r}, 0.12f * r), a, kLine, kLineW * 0.8f);
            p.FillOutlined(Circle({-0.1f * r, 1.3f * r}, 0.24f * r), a, kLine, kLineW * 0.8f);
            break;
        }
        case Hat::Headphones: {
            // A padded band over the crown to a large cup over the near ear.
            const std::vector<V2> band = Bezier({-0.5f * r, 0.15f * r}, {-0.78f * r, 1.6f * r}, {0.66f * r, 0.94f * r}, 14);
            // The same curve is stroked twice, first in ink and then narrower by one line width,
            // which leaves a dark rim along the band.
            p.Fill(Stroke(band, 0.16f * r), kLine);
            p.Fill(Stroke(band, 0.16f * r - kLineW), Shade(c, 0.05f));
            p.Fill(Stroke(Bezier({-0.48f * r, 0.3f * r}, {-0.68f * r, 1.45f * r}, {0.56f * r, 0.92f * r}, 14), 0.035f * r),
                   Shade(c, 0.4f));
            // The cup is centred near the ear that DrawHumanHead drew and is large enough to hide
            // it. The cushion goes first and sticks out towards the face from under the shell.
            const V2 cup{-0.46f * r, -0.04f * r};
            p.FillOutlined(Ellipse(cup + V2{0.18f * r, 0.0f}, {0.26f * r, 0.44f * r}), a, kLine, kLineW);
            const Shape shell = Ellipse(cup, {0.38f * r, 0.5f * r}, 8.0f);
            p.FillOutlined(shell, Radial(cup + V2{-0.1f * r, 0.16f * r}, 0.55f * r, Shade(c, 0.3f), Shade(c, -0.15f)),
                           kLine, kLineW);
            p.FillOutlined(Ellipse(cup + V2{-0.05f * r, 0.0f}, {0.16f * r, 0.24f * r}, 8.0f), Shade(c, -0.2f), kLine,
                           kLineW * 0.6f);
            p.Fill(Stroke(Arc(cup, {0.25f * r, 0.36f * r}, 100.0f, 160.0f, 6), 0.04f * r), Hex(0xFFFFFF, 0.7f));
            break;
        }
        case Hat::TopHat: {
            Part(p, Ellipse({0.05f * r, 0.78f * r}, {1.05f * r, 0.16f * r}, -5.0f), c, 0.2f);
            Part(p, Box({0.0f, 1.45f * r}, {0.62f * r, 0.68f * r}, 0.08f * r, -5.0f), c, 0.25f);
            p.Fill(Box({0.0f, 0.96f * r}, {0.62f * r, 0.12f * r}, 0.0f, -5.0f), a);
            break;
        }
    }
}

// ---- the heads of each build ----

void DrawRobotHead(Painter& p, float r, const Look& look, const Pose& pose) {
    // The antenna and ear blocks are painted before the head box so that their inner ends
    // disappear behind it.
    p.Fill(Stroke({{0.0f, 0.9f * r}, {-0.1f * r, 1.55f * r}}, 0.05f * r), kLine);
    p.FillOutlined(Circle({-0.1f * r, 1.6f * r}, 0.16f * r), look.accent, kLine, kLineW);
    for (float side : {-1.0f, 1.0f})
        Part(p, Box({side * 1.08f * r + 0.1f * r, 0.0f}, {0.16f * r, 0.32f * r}, 0.08f * r), Shade(look.top, -0.2f));
    const Shape head = Box({0.1f * r, 0.05f * r}, {1.05f * r, 0.92f * r}, 0.32f * r);
    p.FillOutlined(head, Linear({0, 1.0f * r}, Shade(look.top, 0.35f), {0, -0.9f * r}, Shade(look.top, -0.2f)), kLine,
                   kLineW);
    const V2 screenC{0.28f * r, 0.0f};
    p.FillOutlined(Box(screenC, {0.75f * r, 0.58f * r}, 0.22f * r),
                   Linear({0, 0.6f * r}, Hex(0x1C2A48), {0, -0.6f * r}, Hex(0x0A101E)), kLine, kLineW * 0.7f);
    // The iris colour doubles as the light of the screen: eyes and mouth are both drawn in it.
    // Hair, hats and the face details of a look have no effect on this build.
    const Rgba glow = look.iris;
    const V2 eyes[2] = {screenC + V2{-0.32f * r, 0.18f * r}, screenC + V2{0.32f * r, 0.18f * r}};
    for (V2 e : eyes) {
        switch (pose.eyes) {
            case Eyes::Happy:
                p.Fill(Stroke({e + V2{-0.14f * r, -0.05f * r}, e + V2{0, 0.1f * r}, e + V2{0.14f * r, -0.05f * r}},
                              0.05f * r),
                       glow);
                break;
            case Eyes::Closed:
            case Eyes::Sad:
                p.Fill(Stroke({e + V2{-0.14f * r, 0.04f * r}, e + V2{0.14f * r, -0.04f * r}}, 0.05f * r), glow);
                break;
            case Eyes::Dead:
                p.Fill(Stroke({e + V2{-0.12f * r, 0.12f * r}, e + V2{0.12f * r, -0.12f * r}}, 0.045f * r), glow);
                p.Fill(Stroke({e + V2{-0.12f * r, -0.12f * r}, e + V2{0.12f * r, 0.12f * r}}, 0.045f * r), glow);
                break;
            case Eyes::Wide:
                p.Fill(Circle(e, 0.16f * r), glow);
                p.Fill(Circle(e, 0.07f * r), Hex(0x0A101E));
                break;
            default:
                // Eye states without a shape of their own, such as Open and Angry, end up as this
                // lit block. It follows the gaze sideways but not up or down.
                p.Fill(Box(e + V2{pose.look.x * 0.05f * r, 0}, {0.11f * r, 0.14f * r}, 0.05f * r), glow);
                break;
        }
    }
    const V2 m = screenC + V2{0.0f, -0.28f * r};
    switch (pose.mouth) {
        case Mouth::Open:
        case Mouth::Wide:
        case Mouth::Oh: {
            const float loud = pose.mouth == Mouth::Wide ? 1.4f : 1.0f;
            const float heights[7] = {0.05f, 0.1f, 0.16f, 0.2f, 0.14f, 0.09f, 0.05f};
            // The singing mouth is a row of level bars, and the frame number shifts which height
            // each bar takes. At frame 0 the tallest is i = 3, at frame 1 it is i = 2, so the peak
            // wanders to the left. The frame must not be negative, since the sum is used as an
            // array index.
            for (int i = 0; i < 7; ++i)
                p.Fill(Box(m + V2{(-0.36f + 0.12f * i) * r, 0}, {0.04f * r, heights[(i + pose.frame) % 7] * r * loud},
                           0.02f * r),
                       glow);
            break;
        }
        case Mouth::Frown:
            p.Fill(Stroke(Arc(m + V2{0, -0.1f * r}, {0.22f * r, 0.12f * r}, 20.0f, 160.0f, 10), 0.045f * r), glow);
            break;
        case Mouth::Flat:
            p.Fill(Stroke({m + V2{-0.2f * r, 0}, m + V2{0.2f * r, 0}}, 0.045f * r), glow);
            break;
        default:
            p.Fill(Stroke(Arc(m + V2{0, 0.06f * r}, {0.24f * r, 0.14f * r}, 200.0f, 340.0f, 10), 0.045f * r), glow);
            break;
    }
    p.Fill(Stroke({{-0.55f * r, 0.7f * r}, {-0.2f * r, 0.82f * r}}, 0.04f * r), Hex(0xFFFFFF, 0.6f));
}

void DrawDragonHead(Painter& p, float r, const Look& look, const Pose& pose) {
    // Horns and frill behind.
    for (float x : {-0.55f, 0.05f})
        Part(p, Polygon({{x * r - 0.2f * r, 0.65f * r}, {x * r + 0.2f * r, 0.75f * r}, {x * r - 0.45f * r, 1.6f * r}}),
             look.hatColour, 0.3f);
    // The frill plates descend the back of the head in steps of 0.35r. Like the horns, they come
    // before the skull, which covers their roots.
    for (int i = 0; i < 3; ++i)
        Part(p,
             Polygon({{-0.8f * r, (0.45f - 0.35f * i) * r},
                      {-0.8f * r, (0.05f - 0.35f * i) * r},
                      {-1.45f * r, (0.35f - 0.4f * i) * r}}),
             look.accent, 0.2f);
    // Skull and snout are merged so that one contour goes round both; outlined separately, a line
    // would cross the cheek.
    const Shape head =
        Union(Circle({0.0f, 0.05f * r}, 0.95f * r), Ellipse({0.85f * r, -0.3f * r}, {0.8f * r, 0.52f * r}, -4.0f));
    p.FillOutlined(head, Shaded(head, look.top, 0.25f), kLine, kLineW);
    p.Fill(Ellipse({0.9f * r, -0.55f * r}, {0.62f * r, 0.22f * r}, -4.0f), Shade(look.bottomColour, 0.1f));
    p.Fill(Circle({1.45f * r, -0.12f * r}, 0.06f * r), kLine);
    p.Fill(Circle({1.2f * r, -0.1f * r}, 0.06f * r), kLine);
    Pose face = pose;
    DrawEye(p, {0.0f, 0.3f * r}, r, look, face, false);
    DrawEye(p, {0.5f * r, 0.3f * r}, r, look, face, true);
    DrawBrows(p, {0.0f, 0.3f * r}, {0.5f * r, 0.3f * r}, r, pose, Shade(look.top, -0.45f));
    const V2 m{0.95f * r, -0.5f * r};
    if (pose.mouth == Mouth::Open || pose.mouth == Mouth::Wide || pose.mouth == Mouth::Oh) {
        // Wide opens the jaw to 0.3r, while Open and Oh share 0.2r. The teeth hang from 0.9 to
        // 0.45 of that half-height, so they scale with the opening.
        const float h = pose.mouth == Mouth::Wide ? 0.3f : 0.2f;
        const Shape mouth = Ellipse(m, {0.48f * r, h * r}, -4.0f);
        p.FillOutlined(mouth, Hex(0x5A1426), kLine, kLineW);
        for (int i = 0; i < 4; ++i)
            p.Fill(
                Polygon({m + V2{(-0.36f + 0.22f * i) * r, h * r * 0.9f}, m + V2{(-0.26f + 0.22f * i) * r, h * r * 0.9f},
                         m + V2{(-0.31f + 0.22f * i) * r, h * r * 0.45f}}),
                Hex(0xFFFFFF));
    } else if (pose.mouth == Mouth::Frown) {
        p.Fill(Stroke(Arc(m + V2{0, -0.12f * r}, {0.3f * r, 0.12f * r}, 20.0f, 160.0f, 10), 0.045f * r), kLine);
    } else {
        // Every mouth state that is neither open nor a frown lands here, including Flat and Grin:
        // a long smile with one fang.
        p.Fill(Stroke(Arc(m + V2{0, 0.1f * r}, {0.4f * r, 0.16f * r}, 200.0f, 340.0f, 10), 0.045f * r), kLine);
        p.Fill(Polygon({m + V2{0.2f * r, -0.04f * r}, m + V2{0.3f * r, -0.05f * r}, m + V2{0.25f * r, -0.16f * r}}),
               Hex(0xFFFFFF));
    }
}

void DrawHumanHead(Painter& p, float r, const Look& look, const Pose& pose) {
    // These hats and hairstyles hide the ear. Long, bobbed and voluminous hair lies mostly behind
    // the head, so an ear would be painted over it and has to be left out rather than covered.
    const bool coveredEars = look.hat == Hat::Knight || look.hat == Hat::Racer || look.hat == Hat::Hood ||
                             look.hair == Hair::Long || look.hair == Hair::Bob || look.hair == Hair::Volume;
    const Rgba skin = look.skin;
    const Shape head = Circle({0, 0}, r);
    p.FillOutlined(head, Linear({0, r}, Shade(skin, 0.12f), {0, -r}, Shade(skin, -0.08f)), kLine, kLineW);
    // A soft shade on the back of the head.
    p.Fill(Subtract(Circle({0, 0}, r), Circle({0.25f * r, 0.12f * r}, r * 0.98f)), Shade(skin, -0.12f));
    if (!coveredEars) {
        // The ear comes before the front hair, so the edge of the cap can overlap it.
        p.FillOutlined(Circle({-0.36f * r, -0.05f * r}, 0.22f * r), skin, kLine, kLineW);
        p.Fill(Circle({-0.36f * r, -0.05f * r}, 0.1f * r), Shade(skin, -0.18f));
    }
    DrawHumanFace(p, r, look, pose);
    DrawHairFront(p, r, look);
    DrawHat(p, r, look);
    // A hood covers the mouth: the singing shows through the cloth.
    if (look.hat == Hat::Hood) DrawMouth(p, {0.5f * r, -0.42f * r}, r, look, pose);
}

// Everything inside works around the origin, so the caller must first move and turn the painter to
// the head. The radius is passed separately because a full figure takes it from its skeleton and a
// lone head computes its own.
void DrawHeadAt(Painter& p, const Look& look, const Pose& pose, float r) {
    switch (look.build) {
        case Build::Robot:
            DrawRobotHead(p, r, look, pose);
            break;
        case Build::Dragon:
            DrawDragonHead(p, r, look, pose);
            break;
        case Build::Human:
        case Build::Phantom:
            DrawHumanHead(p, r, look, pose);
            break;
    }
}

// ---- limbs, body, props ----

void DrawArm(Painter& p, const Limb& arm, const Look& look) {
    // DrawFrontProp repeats this radius and the hand colour below to paint the hand a second time
    // over a handle. The values must agree in both places, or two different hands would show.
    const float radius = look.build == Build::Dragon ? 0.36f : look.build == Build::Robot ? 0.22f : 0.26f;
    const Rgba sleeveColour = look.top;
    const Rgba bare = look.build == Build::Robot    ? Shade(look.top, -0.15f)
                      : look.build == Build::Dragon ? look.top
                                                    : look.skin;
    // The upper arm and forearm share the same radius at the elbow and are merged, which makes the
    // bend seamless and keeps inner contours away.
    const Shape whole =
        Union(Capsule(arm.root, arm.joint, radius * 1.1f, radius), Capsule(arm.joint, arm.end, radius, radius * 0.9f));
    // Sleeve is read as three cases: 1 or more covers the whole arm, above 0 gives a short sleeve,
    // and 0 leaves the arm bare. A short sleeve always ends at 65% of the upper arm, so 0.3 and
    // 0.9 look the same. The knitted cuff is reserved for full sleeves.
    if (look.sleeve >= 1.0f) {
        Part(p, whole, sleeveColour, 0.18f);
        if (Has(look, kHoodie))
            p.FillOutlined(Capsule(Lerp(arm.joint, arm.end, 0.72f), Lerp(arm.joint, arm.end, 0.9f), radius * 1.02f),
                           Shade(sleeveColour, -0.16f), kLine, kLineW * 0.8f);
    } else {
        Part(p, whole, bare, 0.15f);
        if (look.sleeve > 0.0f) {
            const V2 cuff = Lerp(arm.root, arm.joint, 0.65f);
            Part(p, Capsule(arm.root, cuff, radius * 1.35f, radius * 1.2f), sleeveColour, 0.2f);
        }
    }
    if (Has(look, kJoints) || look.build == Build::Robot)
        p.FillOutlined(Circle(arm.joint, radius * 0.95f), Shade(bare, -0.12f), kLine, kLineW);
    const Rgba hand = look.build == Build::Robot    ? Shade(look.top, -0.3f)
                      : look.build == Build::Dragon ? look.top
                                                    : look.skin;
    // The hand is drawn last and is 1.3 times as thick as the arm, so it covers the open end of
    // the sleeve. A human hand has a radius of about 0.34.
    p.FillOutlined(Circle(arm.end, radius * 1.3f), Shaded(Circle(arm.end, radius * 1.3f), hand), kLine, kLineW);
}

void DrawLeg(Painter& p, const Limb& leg, const Look& look) {
    const float radius = look.build == Build::Dragon ? 0.48f : 0.33f;
    // Skirts, dresses and shorts leave the skin showing, while other bottoms colour the leg itself
    // as trousers. The dragon and robot tests below come first, so those builds keep their body
    // colour whatever they wear.
    const bool bareLeg = look.bottom == Bottom::Skirt || look.bottom == Bottom::Dress || look.bottom == Bottom::Shorts;
    const Rgba legColour = look.build == Build::Dragon  ? look.top
                           : look.build == Build::Robot ? Shade(look.top, -0.15f)
                           : bareLeg                    ? look.skin
                                                        : look.bottomColour;
    const Shape whole =
        Union(Capsule(leg.root, leg.joint, radius * 1.1f, radius), Capsule(leg.joint, leg.end, radius, radius * 0.85f));
    Part(p, whole, legColour, 0.15f);
    if (look.bottom == Bottom::Shorts && look.build == Build::Human)
        Part(p, Capsule(leg.root, Lerp(leg.root, leg.joint, 0.8f), radius * 1.35f, radius * 1.25f), look.bottomColour);
    if (Has(look, kJoints) || look.build == Build::Robot)
        p.FillOutlined(Circle(leg.joint, radius * 0.95f), Shade(legColour, -0.12f), kLine, kLineW);
    // The shoe.
    const V2 toe = leg.end + V2{0.24f, -0.08f};
    // Dragon feet and sneakers each return early; only the remaining figures reach the ordinary
    // shoe at the end.
    if (look.build == Build::Dragon) {
        const Shape foot = Ellipse(toe, {0.7f, 0.34f});
        Part(p, foot, look.top);
        for (int i = 0; i < 3; ++i)
            p.FillOutlined(Circle(toe + V2{0.35f + 0.05f * i, -0.12f + 0.14f * i}, 0.1f), Hex(0xFFF6DC), kLine,
                           kLineW * 0.6f);
        return;
    }
    if (Has(look, kSneakers)) {
        // A chunky sole, the laces and a stripe along the side.
        const Shape upper = Union(Ellipse(toe + V2{0.06f, 0.02f}, {0.58f, 0.3f}), Circle(toe + V2{-0.25f, 0.12f}, 0.26f));
        Part(p, upper, look.shoes, 0.1f);
        const Shape sole = Box(toe + V2{0.06f, -0.22f}, {0.66f, 0.1f}, 0.08f);
        p.FillOutlined(sole, Hex(0xC4C8D2), kLine, kLineW);
        // The stripe takes the hat's colour, so recolouring a hat also changes the sneakers of
        // that look.
        p.Fill(Stroke(Bezier(toe + V2{-0.45f, -0.02f}, toe + V2{0.0f, 0.18f}, toe + V2{0.45f, -0.04f}, 8), 0.055f),
               look.hatColour);
        for (int i = 0; i < 3; ++i)
            p.Fill(Stroke({toe + V2{-0.08f + 0.13f * i, 0.3f - 0.05f * i}, toe + V2{0.02f + 0.13f * i, 0.18f - 0.05f * i}},
                          0.03f),
                   Hex(0x6A7080));
        return;
    }
    const Shape shoe = look.build == Build::Robot ? Box(toe, {0.58f, 0.24f}, 0.12f) : Ellipse(toe, {0.56f, 0.29f});
    Part(p, shoe, look.shoes, 0.25f);
    // The pale sole is the bottom slice of the shoe itself, cut from a slightly shrunken copy so
    // the contour stays intact.
    p.Fill(Intersect(Grow(shoe, -0.02f), Box(toe + V2{0, -0.24f}, {0.7f, 0.07f})), Shade(look.shoes, 0.6f));
}

void DrawBottom(Painter& p, const Skeleton& k, const Look& look) {
    const float w = look.bodyWidth;
    const V2 h = k.hips;
    // Skirt and dress hems are measured from the hips and drop with a crouch. The robe's hem is a
    // fixed 0.35 above the ground, so it stays near the floor in every pose.
    float hem = 0.0f, flare = 0.0f;
    switch (look.bottom) {
        case Bottom::Skirt:
            hem = h.y - 1.25f;
            flare = 1.45f;
            break;
        case Bottom::Dress:
            hem = h.y - 1.85f;
            flare = 1.7f;
            break;
        case Bottom::Robe:
            hem = 0.35f;
            flare = 1.55f;
            break;
        default:
            return;
    }
    // The two waist points lean with the torso while the hem below stays level, so the cloth hangs
    // straight down from a tilted body.
    std::vector<V2> skirt = {k.Upper({-0.95f * w, 0.55f}), k.Upper({0.95f * w, 0.55f})};
    const int waves = 6;
    // The hem runs from right to left because the waist was listed left to right, and the polygon
    // would cross itself otherwise. For a skirt with width 1 the points go from 1.45 to -1.45
    // about the hips, with the odd ones raised by 0.12 for the waves.
    for (int i = 0; i <= waves; ++i) {
        const float t = static_cast<float>(waves - i) / waves;
        const float x = h.x - flare * w + 2.0f * flare * w * t;
        skirt.push_back({x, hem + ((i % 2) ? 0.12f : 0.0f)});
    }
    const Shape s = Grow(Polygon(skirt), 0.08f);
    Part(p, s, look.bottomColour, 0.22f);
    p.Fill(Stroke({V2{h.x - 0.3f, h.y}, V2{h.x - 0.6f * flare, hem + 0.2f}}, 0.035f), Shade(look.bottomColour, -0.25f));
    p.Fill(Stroke({V2{h.x + 0.45f, h.y}, V2{h.x + 0.75f * flare, hem + 0.2f}}, 0.035f),
           Shade(look.bottomColour, -0.25f));
}

void DrawTorso(Painter& p, const Skeleton& k, const Look& look) {
    const float w = look.bodyWidth;
    const float top = k.torsoHeight;
    // Dragon and robot bodies finish here with their own decoration. The clothing details further
    // down, such as ties, belts or stars, therefore apply to humans and phantoms only.
    if (look.build == Build::Dragon) {
        const Shape belly = Ellipse(k.Upper({0.1f, top * 0.45f}), {1.25f * w, top * 0.62f}, k.lean);
        Part(p, belly, look.top, 0.2f);
        const Shape front = Ellipse(k.Upper({0.45f, top * 0.42f}), {0.75f * w, top * 0.48f}, k.lean);
        p.FillOutlined(front, Shaded(front, look.bottomColour, 0.2f), kLine, kLineW * 0.7f);
        for (int i = 1; i < 4; ++i) {
            const float y = top * (0.1f + 0.2f * i);
            p.Fill(Stroke({k.Upper({0.05f, y}), k.Upper({0.85f, y + 0.05f})}, 0.03f), Shade(look.bottomColour, -0.3f));
        }
        return;
    }
    if (look.build == Build::Robot) {
        const Shape body = Box(k.Upper({0.05f, top * 0.5f}), {1.1f * w, top * 0.55f}, 0.3f, k.lean);
        p.FillOutlined(body, Shaded(body, look.top, 0.3f), kLine, kLineW);
        // The speaker's centre is lit in the iris colour, like the face on the screen, so one
        // colour controls all of the robot's lights except the middle lamp.
        const V2 speaker = k.Upper({0.2f, top * 0.52f});
        p.FillOutlined(Circle(speaker, 0.55f), Hex(0x1C2230), kLine, kLineW * 0.8f);
        p.Fill(Circle(speaker, 0.38f), Hex(0x3A4660));
        p.Fill(Circle(speaker, 0.16f), look.iris);
        for (int i = 0; i < 3; ++i)
            p.Fill(Circle(k.Upper({-0.75f, top * (0.25f + 0.22f * i)}), 0.08f), i == 1 ? look.accent : look.iris);
        return;
    }
    std::vector<V2> shape;
    if (look.build == Build::Phantom) {
        // A cloak falling to a ragged hem, the figure floating above it.
        shape = {k.Upper({-0.95f * w, top - 0.15f}), k.Upper({0.95f * w, top - 0.15f})};
        // With leg factor 1 a phantom's hips are at 2.0, so the hem hangs just above the ground at
        // 0.1, with alternate points 0.35 higher. No legs are drawn for this build, and the gaps
        // stay empty.
        const float hem = k.hips.y - 1.9f;
        for (int i = 0; i <= 6; ++i) {
            const float t = static_cast<float>(6 - i) / 6.0f;
            shape.push_back({k.hips.x - 1.5f * w + 3.0f * w * t + 0.35f, hem + ((i % 2) ? 0.35f : 0.0f)});
        }
    } else {
        // Buttons make the top a coat that reaches 0.65 further down. A robe is exempt because the
        // torso is painted over the bottom garment and a long coat would hide much of it.
        const float coat = (Has(look, kButtons) && look.bottom != Bottom::Robe) ? 0.65f : 0.0f;
        shape = {k.Upper({-0.72f * w, -0.25f - coat}), k.Upper({0.78f * w, -0.25f - coat}),
                 k.Upper({1.0f * w, top - 0.3f}), k.Upper({-0.95f * w, top - 0.3f})};
    }
    // The polygon is only the core of the body and is enlarged by 0.3 for the visible shape. The
    // stripe and the hoodie's hem are cut from the same core enlarged by 0.28 and 0.26, so they
    // stop before the contour. Keep those amounts below this one.
    const Shape body = Grow(Polygon(shape), 0.3f);
    Part(p, body, look.top, 0.2f);
    if (look.build == Build::Human && look.sleeve < 1.0f && !Has(look, kNecklace) && !Has(look, kJumpsuit)) {
        // A round neckline.
        p.Fill(Stroke(Arc(k.Upper({0.12f, top - 0.05f}), {0.45f, 0.3f}, 200.0f, 340.0f, 10), 0.06f),
               Shade(look.top, -0.3f));
    }
    const V2 chest = k.Upper({0.25f, top * 0.55f});
    if (Has(look, kStripe))
        p.Fill(Intersect(Grow(Polygon(shape), 0.28f), Box(k.Upper({0.25f, top * 0.4f}), {0.2f, top}, 0.0f, k.lean)),
               look.accent);
    // Adding the lean to 90 degrees keeps one point of the star aimed along the spine.
    if (Has(look, kStar))
        p.FillOutlined(Star(chest, 0.48f, 0.22f, 5, 90.0f + k.lean), look.accent, kLine, kLineW * 0.8f);
    if (Has(look, kHoodie)) {
        // Ribbed hem, the front pocket, and the hood bunched behind the neck with its drawstrings.
        p.Fill(Intersect(Grow(Polygon(shape), 0.26f), Box(k.Upper({0.05f, -0.42f}), {1.6f * w, 0.2f}, 0.0f, k.lean)),
               Shade(look.top, -0.16f));
        p.FillOutlined(Box(k.Upper({0.22f, 0.42f}), {0.68f * w, 0.3f}, 0.16f, k.lean), Shaded(body, look.top, 0.1f, -0.2f),
                       Shade(look.top, -0.45f), kLineW * 0.6f);
        // The hood is gathered at the top of the torso. DrawFigure paints neck and head after the
        // torso, so they cover its middle and it appears to lie behind the neck.
        const Shape hood = Ellipse(k.Upper({-0.45f, top + 0.02f}), {0.85f * w, 0.42f}, k.lean - 12.0f);
        Part(p, hood, Shade(look.top, -0.06f), 0.15f);
        p.Fill(Stroke(Arc(k.Upper({-0.4f, top + 0.02f}), {0.55f * w, 0.22f}, 200.0f + k.lean, 340.0f + k.lean, 10), 0.04f),
               Shade(look.top, -0.4f));
        for (float x : {0.12f, 0.5f}) {
            const V2 from = k.Upper({x, top - 0.22f}), to = k.Upper({x - 0.04f, top - 1.0f});
            p.Fill(Stroke({from, to}, 0.045f), Hex(0xFFFFFF));
            p.FillOutlined(Capsule(to, to + Rotated({0.0f, -0.16f}, k.lean), 0.05f), look.accent, kLine, kLineW * 0.4f);
        }
    }
    if (Has(look, kBolt)) {
        const V2 bolt[] = {{0.1f, 0.7f}, {-0.34f, 0.0f}, {-0.04f, 0.0f}, {-0.24f, -0.72f},
                           {0.36f, 0.1f}, {0.06f, 0.1f}, {0.32f, 0.7f}};
        std::vector<V2> points;
        // The bolt is defined upright around its own centre, then shrunk slightly, turned with the
        // lean less 4 degrees and moved onto the chest. Its points can be edited without thinking
        // about the pose.
        for (V2 v : bolt) points.push_back(k.Upper({0.02f, top * 0.6f}) + Rotated(v * 0.95f, k.lean - 4.0f));
        p.FillOutlined(Grow(Polygon(points), 0.02f), Linear(chest + V2{0, 0.5f}, Shade(look.accent, 0.25f),
                                                            chest + V2{0, -0.6f}, Shade(look.accent, -0.15f)),
                       kLine, kLineW * 0.8f);
    }
    if (Has(look, kJumpsuit)) {
        const Rgba seam = Shade(look.top, -0.35f);
        // The zip from the collar to the belt, its pull, a chest pocket and the collar's two points.
        p.Fill(Stroke({k.Upper({0.32f, top - 0.05f}), k.Upper({0.3f, 0.1f})}, 0.035f), seam);
        p.FillOutlined(Box(k.Upper({0.36f, top - 0.5f}), {0.05f, 0.11f}, 0.03f, k.lean), Hex(0xE0E4EC), kLine,
                       kLineW * 0.4f);
        p.FillOutlined(Box(k.Upper({-0.25f, top * 0.62f}), {0.3f, 0.24f}, 0.06f, k.lean), Shade(look.top, 0.08f),
                       seam, kLineW * 0.6f);
        for (float side : {-1.0f, 1.0f}) {
            // The collar points are mirrored about x = 0.32, where the zip meets the neck. Moving
            // the zip means moving this centre as well.
            const V2 base = k.Upper({0.32f + side * 0.08f, top - 0.02f});
            p.FillOutlined(Polygon({base, k.Upper({0.32f + side * 0.55f, top - 0.08f}), k.Upper({0.32f + side * 0.2f, top - 0.5f})}),
                           Shade(look.top, 0.18f), kLine, kLineW * 0.6f);
        }
        p.FillOutlined(Box(k.Upper({0.0f, 0.05f}), {1.05f * w, 0.15f}, 0.05f, k.lean), Shade(look.top, -0.4f), kLine,
                       kLineW * 0.6f);
        p.FillOutlined(Box(k.Upper({0.32f, 0.05f}), {0.17f, 0.13f}, 0.04f, k.lean), Hex(0xD8DCE6), kLine, kLineW * 0.5f);
    }
    if (Has(look, kTie)) {
        // Only the knot follows the torso. The remaining points are offsets in plain figure axes,
        // so the tie hangs straight down when the body leans, and the two collar wings are laid
        // over the knot afterwards.
        const V2 knot = k.Upper({0.28f, top - 0.2f});
        p.FillOutlined(Polygon({knot + V2{-0.13f, 0.08f}, knot + V2{0.13f, 0.08f}, knot + V2{0.2f, -1.1f},
                                knot + V2{0.0f, -1.35f}, knot + V2{-0.2f, -1.1f}}),
                       look.accent, kLine, kLineW * 0.7f);
        p.FillOutlined(Polygon({knot + V2{-0.8f, 0.15f}, knot + V2{0.0f, -0.35f}, knot + V2{-0.25f, 0.15f}}),
                       Hex(0xFFFFFF), kLine, kLineW * 0.6f);
        p.FillOutlined(Polygon({knot + V2{0.75f, 0.15f}, knot + V2{0.0f, -0.35f}, knot + V2{0.25f, 0.15f}}),
                       Hex(0xFFFFFF), kLine, kLineW * 0.6f);
    }
    if (Has(look, kButtons)) {
        p.Fill(Stroke({k.Upper({0.3f, top - 0.3f}), k.Upper({0.3f, -0.7f})}, 0.03f), Shade(look.top, -0.35f));
        // The buttons sit at 0.8, 0.55, 0.3 and 0.05 of the torso height, so a squash brings them
        // closer together.
        for (int i = 0; i < 4; ++i)
            p.FillOutlined(Circle(k.Upper({0.55f, top * (0.8f - 0.25f * i)}), 0.1f), Hex(0xFFD54A), kLine,
                           kLineW * 0.5f);
    }
    if (Has(look, kBelt)) {
        // The belt follows the buttons and seams so that it covers them where they cross the
        // waist; its buckle sits forward of the middle because the body is turned.
        p.FillOutlined(Box(k.Upper({0.0f, 0.05f}), {1.05f * w, 0.16f}, 0.05f, k.lean), Hex(0x3A2418), kLine,
                       kLineW * 0.6f);
        p.FillOutlined(Box(k.Upper({0.35f, 0.05f}), {0.2f, 0.15f}, 0.04f, k.lean), Hex(0xFFD54A), kLine, kLineW * 0.6f);
    }
    if (Has(look, kNecklace)) {
        const std::vector<V2> arc = Arc(k.Upper({0.15f, top - 0.05f}), {0.55f, 0.45f}, 200.0f, 340.0f, 8);
        for (V2 pearl : arc) p.FillOutlined(Circle(pearl, 0.09f), Hex(0xFFFFFF), kLine, kLineW * 0.4f);
    }
}

void DrawCape(Painter& p, const Skeleton& k, const Look& look) {
    const float top = k.torsoHeight;
    // The shoulder points move with the torso, but the hem heights are fixed above the ground.
    // When the figure crouches the cape shortens and still reaches the floor.
    std::vector<V2> cape = {k.Upper({-0.9f, top}),   k.Upper({0.6f, top}),     k.Upper({0.2f, top - 1.0f}),
                            {k.hips.x - 0.8f, 0.6f}, {k.hips.x - 2.1f, 0.35f}, {k.hips.x - 1.9f, 1.6f}};
    const Shape s = Grow(Polygon(cape), 0.1f);
    Part(p, s, look.accent, 0.15f);
    p.Fill(Intersect(Grow(Polygon(cape), 0.02f), Circle({k.hips.x - 1.2f, 1.2f}, 1.2f)), Shade(look.accent, -0.25f));
}

void DrawWingsAndTail(Painter& p, const Skeleton& k, const Look& look, const Pose& pose) {
    // Wings and tail alternate between two positions on even and odd frames, so an animation needs
    // both kinds of frame to show a beat.
    const float flap = pose.frame % 2 == 0 ? 0.0f : 0.35f;
    const V2 base = k.Upper({-0.7f, k.torsoHeight - 0.3f});
    // The two uppermost tips rise by the full flap, the next by half, and the rest stay fixed, so
    // the wing swings about its lower part. The ribs below run to points 2, 3 and 4 of this list;
    // adding a point means checking those indices.
    std::vector<V2> wing = {base,
                            base + V2{-1.2f, 2.2f + flap},
                            base + V2{-2.4f, 1.9f + flap},
                            base + V2{-2.1f, 1.1f + flap * 0.5f},
                            base + V2{-2.6f, 0.6f},
                            base + V2{-1.6f, 0.3f},
                            base + V2{-1.8f, -0.4f}};
    Part(p, Grow(Polygon(wing), 0.05f), look.accent, 0.25f);
    for (int i = 1; i < 4; ++i)
        p.Fill(Stroke({base, wing[static_cast<std::size_t>(i + 1)]}, 0.04f), Shade(look.accent, -0.3f));
    // The tail: a chain of shrinking circles sweeping back, ending in a spade.
    std::vector<V2> spine =
        Bezier(k.hips + V2{-0.5f, 0.3f}, k.hips + V2{-2.2f, -0.6f}, {k.hips.x - 3.0f, 0.7f + flap * 0.3f}, 12);
    // The tail is merged into one shape before it is outlined. Its radius starts at 0.55 and loses
    // 0.04 per spine point: 0.07 is left at index 12, and it would turn negative at index 14. A
    // spine with more steps needs a smaller loss.
    Shape tail = Circle(spine[0], 0.55f);
    for (std::size_t i = 1; i < spine.size(); ++i)
        tail = Union(tail, Capsule(spine[i - 1], spine[i], 0.55f - 0.04f * static_cast<float>(i - 1),
                                   0.55f - 0.04f * static_cast<float>(i)));
    Part(p, tail, look.top, 0.2f);
    const V2 tip = spine.back();
    Part(p, Polygon({tip + V2{0.0f, 0.35f}, tip + V2{-0.7f, 0.2f}, tip + V2{0.0f, -0.35f}}), look.hatColour, 0.2f);
}

// A small DJ desk in front of the figure: two decks and a mixer on a panel of lights, on a
// stand whose open legs let the figure's own legs show. It stays put whatever the pose does.
// The desk's top stands a little above the figure's hips (as they are when standing).
float DeskLift(const Look& look) {
    // The first two terms are the standing hip height of a human in MakeSkeleton, and 2.7 is that
    // height for legs 1. The lift is thus 0 for normal legs and 0.52 for legs 1.2. Crouch is left
    // out on purpose of the formula's inputs, so the desk does not sink with the body.
    return 2.6f * look.legs + 0.1f - 2.7f;
}

void DrawDjDesk(Painter& p, const Look& look, const Pose& pose) {
    const float lift = DeskLift(look);
    // Everything below is drawn in a raised frame for as long as this object lives. Parts that
    // must touch the ground subtract lift again, which is why the feet of the stand use 0.18 -
    // lift and 0.12 - lift.
    Scoped raised(p, Xform::Translate({0.0f, lift}));
    const Rgba metal = Hex(0xB4BAC8), panel = Hex(0x2C2542);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * 1.55f;
        p.FillOutlined(Capsule({x, 0.18f - lift}, {x - side * 0.3f, 2.5f}, 0.09f),
                       Shaded(Circle({x, 1.3f}, 1.3f), metal), kLine, kLineW);
        p.FillOutlined(Box({x, 0.12f - lift}, {0.32f, 0.08f}, 0.04f), Shade(metal, -0.35f), kLine, kLineW * 0.7f);
    }
    // Taking away half the lift means the crossbar rises by the other half, so it keeps its place
    // between floor and desk on a taller stand.
    p.FillOutlined(Capsule({-0.85f, 1.0f - lift * 0.5f}, {1.85f, 1.0f - lift * 0.5f}, 0.06f), metal, kLine,
                   kLineW * 0.8f);
    // The top, seen a little from above, then the front panel.
    const Shape top = Polygon({{-1.5f, 3.2f}, {2.5f, 3.2f}, {2.3f, 3.55f}, {-1.3f, 3.55f}});
    p.FillOutlined(top, Linear({0, 3.55f}, Hex(0x544A78), {0, 3.2f}, Hex(0x3A3258)), kLine, kLineW);
    const Shape front = Box({0.5f, 2.85f}, {2.0f, 0.38f}, 0.1f);
    p.FillOutlined(front, Linear({0, 3.23f}, Shade(panel, 0.15f), {0, 2.47f}, Shade(panel, -0.25f)), kLine, kLineW);
    // Its lights run along with the frames.
    const Rgba lights[3] = {Hex(0x3FF0E0), Hex(0xFF5FA8), Hex(0xFFE05A)};
    // Adding the frame moves every colour one lamp to the left per frame, and the pattern repeats
    // after three. The frame must not be negative because the remainder picks an array element.
    // Each lamp is a faint wide disc under a small solid one, which looks like a glow.
    for (int i = 0; i < 9; ++i) {
        const Rgba c = lights[static_cast<std::size_t>((i + pose.frame) % 3)];
        p.Fill(Circle({-1.1f + 0.4f * i, 2.72f}, 0.12f), WithAlpha(c, 0.35f));
        p.Fill(Circle({-1.1f + 0.4f * i, 2.72f}, 0.065f), c);
    }
    p.Fill(Box({0.5f, 3.02f}, {1.7f, 0.045f}, 0.02f), Hex(0x3FF0E0, 0.8f));
    // Two decks and the mixer between them.
    for (V2 c : {V2{-0.55f, 3.38f}, V2{1.55f, 3.38f}}) {
        p.FillOutlined(Ellipse(c, {0.66f, 0.13f}), Hex(0x16121F), kLine, kLineW * 0.7f);
        // A short arc turns 40 degrees per frame to make the record spin, so it is back where it
        // began after nine frames.
        p.Fill(Stroke(Arc(c, {0.45f, 0.085f}, 200.0f + 40.0f * pose.frame, 290.0f + 40.0f * pose.frame, 6), 0.02f),
               Hex(0x6A6488));
        p.Fill(Ellipse(c, {0.18f, 0.045f}), Hex(0xFF5FA8));
    }
    p.FillOutlined(Box({0.5f, 3.4f}, {0.26f, 0.1f}, 0.03f), Hex(0x221C34), kLine, kLineW * 0.6f);
    for (int i = 0; i < 3; ++i) p.Fill(Circle({0.36f + 0.14f * i, 3.42f}, 0.04f), Hex(0xE8E8F4));
}

void DrawMic(Painter& p, V2 hand, float degrees, Rgba body, bool gold) {
    // degrees points from the hand to the microphone's head. The handle runs from 0.35 behind the
    // hand to 0.55 ahead of it, and the ball begins at 0.45, so the two overlap without a gap. The
    // gold flag changes the ball; the handle keeps the colour passed in.
    const V2 top = Polar(hand, degrees, 0.55f);
    p.FillOutlined(Capsule(Polar(hand, degrees + 180.0f, 0.35f), top, 0.09f, 0.13f), body, kLine, kLineW);
    const Rgba head = gold ? Hex(0xFFD54A) : Hex(0xC8CCD8);
    const Shape ball = Circle(Polar(hand, degrees, 0.72f), 0.27f);
    p.FillOutlined(ball,
                   Radial(Polar(hand, degrees, 0.72f) + V2{-0.08f, 0.1f}, 0.35f, Shade(head, 0.5f), Shade(head, -0.3f)),
                   kLine, kLineW);
    const V2 c = Polar(hand, degrees, 0.72f);
    p.Fill(Stroke({Polar(c, degrees + 90.0f, 0.24f), Polar(c, degrees - 90.0f, 0.24f)}, 0.025f), Shade(head, -0.45f));
    p.Fill(Stroke(Arc(c, {0.2f, 0.2f}, degrees - 40.0f, degrees + 40.0f, 6), 0.025f), Shade(head, -0.45f));
}

void DrawStandMic(Painter& p, const Skeleton& k, const Look& look) {
    // The capsule is placed from the mouth and follows the singer's head, while the foot stays at
    // x = 2.6. The pole's height comes from the capsule, so the stand lengthens or shortens to
    // connect the two.
    const V2 mic = k.mouth + V2{0.95f, -0.15f};
    const V2 foot{2.6f, 0.15f};
    p.FillOutlined(Ellipse(foot, {0.7f, 0.16f}), look.propColour, kLine, kLineW);
    p.FillOutlined(Capsule(foot, {2.6f, mic.y - 1.0f}, 0.07f), look.propColour, kLine, kLineW);
    p.FillOutlined(Capsule({2.6f, mic.y - 1.0f}, mic + V2{0.15f, -0.35f}, 0.06f), look.propColour, kLine, kLineW);
    const Shape body = Box(mic, {0.24f, 0.42f}, 0.22f, 12.0f);
    p.FillOutlined(body, Linear(mic + V2{-0.2f, 0}, Hex(0xFFE9A0), mic + V2{0.25f, 0}, Hex(0xC08A20)), kLine, kLineW);
    // Five bars 0.14 apart are cut to a slightly smaller copy of the body, so they end before its
    // outline.
    for (int i = -2; i <= 2; ++i)
        p.Fill(Intersect(Box(mic, {0.2f, 0.38f}, 0.2f, 12.0f),
                         Box(mic + Rotated({0, 0.14f * i}, 12.0f), {0.3f, 0.025f}, 0.0f, 12.0f)),
               Hex(0x8A6010));
}

void DrawGuitar(Painter& p, const Skeleton& k, const Look& look) {
    const V2 body = k.Upper({0.35f, 0.45f});
    // All parts are laid out along this one angle from the body, so the guitar turns as a whole
    // with the lean. The neck is drawn first and the body covers its lower end.
    const float angle = 28.0f + k.lean;
    const V2 neckEnd = Polar(body, angle, 2.9f);
    p.FillOutlined(Capsule(body, neckEnd, 0.13f), Hex(0x6A4020), kLine, kLineW);
    Part(p, Box(Polar(body, angle, 3.0f), {0.3f, 0.17f}, 0.08f, angle), Hex(0x2A2A2A));
    const Shape shape = Union(Ellipse(Polar(body, angle + 180.0f, 0.25f), {0.85f, 0.7f}, angle),
                              Ellipse(Polar(body, angle, 0.45f), {0.55f, 0.48f}, angle));
    p.FillOutlined(shape, Shaded(shape, look.propColour, 0.3f), kLine, kLineW);
    p.Fill(Ellipse(Polar(body, angle + 200.0f, 0.25f), {0.45f, 0.32f}, angle + 20.0f), Hex(0xFFFFFF, 0.9f));
    for (int i = 0; i < 2; ++i)
        p.FillOutlined(Box(Polar(body, angle, 0.1f + 0.35f * i), {0.08f, 0.3f}, 0.03f, angle), Hex(0x202020), kLine,
                       kLineW * 0.4f);
    for (int i = -1; i <= 1; ++i)
        p.Fill(Stroke({Polar(body, angle + 180.0f, 0.5f) + Rotated({0, 0.05f * i}, angle),
                       neckEnd + Rotated({0, 0.05f * i}, angle)},
                      0.012f),
               Hex(0xE8E8E8));
}

void DrawBackProp(Painter& p, const Skeleton& k, const Look& look, const Pose& pose) {
    const V2 hand = k.backArm.end;
    // The forearm's direction, used by props held in line with the arm. The sword and the hook
    // follow it; the broom and the flag use fixed angles so that they stay nearly upright however
    // the arm moves.
    const float along = Degrees(k.backArm.end - k.backArm.joint);
    switch (look.prop) {
        case Prop::Broom: {
            // 100 and -80 degrees are opposite directions, so the stick passes straight through
            // the hand. The figure is painted after this prop, and legs and torso cover whatever
            // part of it lies behind them.
            const V2 top = Polar(hand, 100.0f, 1.6f), bottom = Polar(hand, -80.0f, 2.2f);
            p.FillOutlined(Capsule(top, bottom, 0.09f), Hex(0x8A5A2A), kLine, kLineW);
            const Shape bristles = Grow(Polygon({bottom + V2{-0.25f, 0.3f}, bottom + V2{0.25f, 0.3f},
                                                 bottom + V2{0.55f, -0.9f}, bottom + V2{-0.55f, -0.9f}}),
                                        0.06f);
            p.FillOutlined(bristles, Linear(bottom, Hex(0xF2C86A), bottom + V2{0, -0.9f}, Hex(0xC0902E)), kLine,
                           kLineW);
            p.FillOutlined(Box(bottom + V2{0, 0.22f}, {0.3f, 0.08f}, 0.04f), look.accent, kLine, kLineW * 0.6f);
            break;
        }
        case Prop::Sword: {
            const V2 tip = Polar(hand, along, 2.5f);
            const V2 guard = Polar(hand, along, 0.3f);
            p.FillOutlined(Polygon({Polar(guard, along + 90.0f, 0.13f), Polar(tip, along + 150.0f, 0.05f), tip,
                                    Polar(tip, along - 150.0f, 0.05f), Polar(guard, along - 90.0f, 0.13f)}),
                           Linear(guard, Hex(0xFFFFFF), tip, Hex(0xA8B4C8)), kLine, kLineW);
            p.FillOutlined(Capsule(Polar(guard, along + 90.0f, 0.45f), Polar(guard, along - 90.0f, 0.45f), 0.09f),
                           Hex(0xFFD54A), kLine, kLineW);
            p.FillOutlined(Circle(Polar(hand, along + 180.0f, 0.3f), 0.13f), Hex(0xFFD54A), kLine, kLineW);
            break;
        }
        case Prop::Flag: {
            const V2 top = Polar(hand, 82.0f, 2.8f);
            p.FillOutlined(Capsule(Polar(hand, 262.0f, 0.4f), top, 0.06f), Hex(0xC8CCD8), kLine, kLineW);
            const float wave = pose.frame % 2 == 0 ? 0.15f : -0.15f;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Squares 0.36 wide and 0.34 high tile without gaps, and odd columns shift up
                    // or down with the frame to suggest waving. The border drawn next is 1.44 by
                    // 1.02, exactly four columns by three rows, and has to change with those
                    // counts.
                    const V2 c = top + V2{0.2f + 0.36f * i, -0.2f - 0.34f * j + (i % 2 ? wave : 0.0f)};
                    p.Fill(Box(c, {0.18f, 0.17f}), ((i + j) % 2) ? Hex(0x1A1A1A) : Hex(0xFFFFFF));
                }
            p.Fill(Stroke({top + V2{0.02f, 0}, top + V2{1.46f, 0}, top + V2{1.46f, -1.02f}, top + V2{0.02f, -1.02f},
                           top + V2{0.02f, 0}},
                          0.04f),
                   kLine);
            break;
        }
        default:
            break;
    }
    // The hook stands outside the switch because it is a detail of the look rather than a prop,
    // and it replaces the look of the hand: its cuff is painted right over it.
    if (Has(look, kHook)) {
        p.FillOutlined(Box(hand, {0.28f, 0.2f}, 0.08f, along), look.top, kLine, kLineW);
        const V2 shaft = Polar(hand, along, 0.5f);
        p.Fill(Stroke({hand, shaft}, 0.08f), kLine);
        // The arc's centre lies 0.25 beyond the shaft and its radius is 0.25, so starting at along
        // + 180 puts its first point on the shaft's end. It then sweeps 220 degrees, leaving the
        // hook open.
        std::vector<V2> hook = Arc(Polar(shaft, along, 0.25f), {0.25f, 0.25f}, along + 180.0f, along + 400.0f, 12);
        hook.insert(hook.begin(), shaft);
        p.Fill(Stroke(hook, 0.09f), kLine);
        p.Fill(Stroke(hook, 0.05f), Hex(0xD8DCE8));
    }
}

void DrawFrontProp(Painter& p, const Skeleton& k, const Look& look, const Pose& pose) {
    const V2 hand = k.frontArm.end;
    switch (look.prop) {
        case Prop::Mic:
        case Prop::GoldMic: {
            // In the singing pose the microphone is turned from the hand to the mouth, whatever
            // the forearm does. Otherwise it is held 70 degrees from the forearm: a forearm at 20
            // degrees holds it straight up.
            const float degrees =
                pose.micToMouth ? Degrees(k.mouth - hand) : Degrees(k.frontArm.end - k.frontArm.joint) + 70.0f;
            DrawMic(p, hand, degrees, look.propColour, look.prop == Prop::GoldMic);
            break;
        }
        case Prop::Megaphone: {
            // A megaphone must open away from the singer, so in the singing pose it takes a fixed,
            // slightly lowered direction instead of being aimed at the mouth.
            const float degrees = pose.micToMouth ? -10.0f : Degrees(k.frontArm.end - k.frontArm.joint) + 60.0f;
            const V2 narrow = Polar(hand, degrees, 0.2f), wide = Polar(hand, degrees, 1.4f);
            const Shape cone =
                Grow(Polygon({Polar(narrow, degrees + 90.0f, 0.12f), Polar(wide, degrees + 90.0f, 0.55f),
                              Polar(wide, degrees - 90.0f, 0.55f), Polar(narrow, degrees - 90.0f, 0.12f)}),
                     0.04f);
            p.FillOutlined(cone, Linear(narrow, Hex(0xFFFFFF), wide, Hex(0xFF9A3A)), kLine, kLineW);
            p.FillOutlined(Ellipse(wide, {0.14f, 0.58f}, degrees), Hex(0xE86A1A), kLine, kLineW);
            break;
        }
        default:
            break;
    }
    // The hand over the handle.
    const float radius = look.build == Build::Dragon ? 0.36f : look.build == Build::Robot ? 0.22f : 0.26f;
    // The hand was already painted by DrawArm, but the prop now lies over it. Painting it again
    // with the same size and colour makes it close around the handle.
    const Rgba handColour = look.build == Build::Robot    ? Shade(look.top, -0.3f)
                            : look.build == Build::Dragon ? look.top
                                                          : look.skin;
    if (look.prop == Prop::Mic || look.prop == Prop::GoldMic || look.prop == Prop::Megaphone)
        p.FillOutlined(Circle(hand, radius * 1.3f), Shaded(Circle(hand, radius * 1.3f), handColour), kLine, kLineW);
}

void DrawStrings(Painter& p, const Skeleton& k, const Look& look) {
    // Dividing by the scale cancels the scaling of the root transform, so the control bar is at
    // 10.6 for characters of any size. With scale 1.25 it is 8.48 in figure units, and 8.48 times
    // 1.25 is 10.6.
    const float barY = 10.6f / look.scale;
    const V2 bar{0.0f, barY};
    for (V2 end : {k.frontArm.end, k.backArm.end, k.head + Rotated({0.0f, k.headRadius}, k.headAngle)}) {
        // Each string starts at a hand or the crown of the head and leans inward, because its
        // upper end keeps just 0.4 of the lower end's x. The strings are drawn before the bar,
        // which covers their tops.
        p.Fill(Stroke({end, V2{end.x * 0.4f, barY - 0.1f}}, 0.022f), Hex(0xF0F0F0, 0.85f));
    }
    p.FillOutlined(Box(bar, {1.5f, 0.12f}, 0.06f), Hex(0xB07A3A), kLine, kLineW);
    p.FillOutlined(Box(bar, {0.12f, 0.5f}, 0.06f), Hex(0xB07A3A), kLine, kLineW);
}

}  // namespace

// Hand targets on the two decks, in the figure coordinates that a pose's reach expects. They sit a
// little above the platters, whose centres are at height 3.38, and include the same lift as the
// drawn desk, so hands stay on it for any leg length.
V2 DeskDeck(const Look& look, bool front) {
    return V2{front ? 1.5f : -1.15f, front ? 3.5f : 3.62f} + V2{0.0f, DeskLift(look)};
}

void DrawHead(Painter& painter, const Look& look, const Pose& pose) {
    // Draws the head alone around the origin, with no skeleton: the look's overall scale and the
    // pose's lean, bob and shift play no part, and only the head tilt is applied.
    const float r = kHeadR * look.headScale;
    Scoped turned(painter, Xform::Rotate(pose.headTilt));
    if (look.build == Build::Human || look.build == Build::Phantom) DrawHairBack(painter, r, look);
    DrawHeadAt(painter, look, pose, r);
}

void DrawFigure(Painter& painter, const Look& look, const Pose& pose) {
    // The skeleton is in unscaled figure coordinates, and the root transform set up next turns
    // them into the final placement. Parts are then painted strictly from back to front with
    // nothing to sort them later, so moving a call changes what covers what.
    const Skeleton k = MakeSkeleton(look, pose);
    Scoped root(painter, RootOf(look, pose));
    Painter& p = painter;
    if (Has(look, kCape)) DrawCape(p, k, look);
    if (look.build == Build::Dragon) DrawWingsAndTail(p, k, look, pose);
    if (look.build == Build::Human || look.build == Build::Phantom) {
        // The head frame is opened twice: once here for the hair that falls behind arms and torso,
        // and again later for the face that lies over them. The inner block ends it so the arm is
        // drawn in figure coordinates again.
        Scoped head(p, Xform::Translate(k.head) * Xform::Rotate(k.headAngle));
        DrawHairBack(p, k.headRadius, look);
    }
    DrawArm(p, k.backArm, look);
    DrawBackProp(p, k, look, pose);
    // A phantom has no legs; its cloak, drawn with the torso, ends above the ground instead.
    if (look.build != Build::Phantom) {
        DrawLeg(p, k.backLeg, look);
        if (look.bottom != Bottom::Robe) DrawLeg(p, k.frontLeg, look);
    }
    DrawBottom(p, k, look);
    DrawTorso(p, k, look);
    // The guitar lies over the torso but under the front arm, which is drawn near the end, so the
    // front hand rests on the strings.
    if (look.prop == Prop::Guitar) DrawGuitar(p, k, look);
    {
        // The neck, then the head.
        const Rgba neck = look.build == Build::Robot    ? Shade(look.top, -0.3f)
                          : look.build == Build::Dragon ? look.top
                                                        : look.skin;
        // The neck begins inside the torso and ends inside the head. Painting the head afterwards
        // hides its upper end, so head tilts do not open a gap.
        p.FillOutlined(
            Capsule(k.Upper({0.05f, k.torsoHeight - 0.3f}), k.neck + Rotated({0.05f, 0.3f}, k.headAngle), 0.34f), neck,
            kLine, kLineW);
        Scoped head(p, Xform::Translate(k.head) * Xform::Rotate(k.headAngle));
        DrawHeadAt(p, look, pose, k.headRadius);
    }
    // The desk covers the body and the back arm but comes before the front arm, whose hand can
    // then lie on a deck.
    if (Has(look, kDjDesk)) DrawDjDesk(p, look, pose);
    if (look.prop == Prop::StandMic) DrawStandMic(p, k, look);
    DrawArm(p, k.frontArm, look);
    DrawFrontProp(p, k, look, pose);
    if (Has(look, kStrings)) DrawStrings(p, k, look);
}

void DrawEffects(Painter& painter, const Look& look, const Pose& pose) {
    // Rebuilds the same skeleton and root as DrawFigure. Pass the same look and pose to both,
    // since the marks are positioned from the head, mouth and hips found here.
    const Skeleton k = MakeSkeleton(look, pose);
    Scoped root(painter, RootOf(look, pose));
    Painter& p = painter;
    const float r = k.headRadius;
    const V2 h = k.head;
    if (pose.fire) {
        const V2 from = k.mouth + V2{0.55f, -0.05f};
        // Odd frames stretch the flame forward by a quarter, from 2.3 to about 2.9, with its
        // heights unchanged, which makes it flicker.
        const float grow = pose.frame % 2 == 0 ? 1.0f : 1.25f;
        const Shape outer = Grow(Polygon({from, from + V2{1.6f * grow, 0.75f}, from + V2{2.3f * grow, 0.1f},
                                          from + V2{1.6f * grow, -0.65f}}),
                                 0.15f);
        p.Fill(outer, Linear(from, Hex(0xFFE36A, 0.95f), from + V2{2.3f, 0}, Hex(0xFF4A1A, 0.9f)));
        p.Fill(Grow(Polygon({from + V2{0.2f, 0}, from + V2{1.2f * grow, 0.35f}, from + V2{1.5f * grow, 0.0f},
                             from + V2{1.2f * grow, -0.3f}}),
                    0.08f),
               Hex(0xFFFBE0, 0.95f));
    }
    if (pose.sweat) {
        for (V2 at : {h + V2{-r * 0.95f, r * 0.75f}, h + V2{r * 1.05f, r * 0.95f}}) {
            // A circle with a triangle standing on it forms the drop; merging them first gives it
            // a single outline.
            const Shape drop =
                Union(Circle(at, 0.2f), Polygon({at + V2{-0.19f, 0.05f}, at + V2{0.19f, 0.05f}, at + V2{0.0f, 0.5f}}));
            p.FillOutlined(drop, Linear(at + V2{0, 0.5f}, Hex(0xE4F6FF), at + V2{0, -0.2f}, Hex(0x7CC8F0)),
                           Hex(0x2A6A9A), 0.04f);
        }
    }
    if (pose.tears) {
        for (V2 eye : {V2{0.1f * r, 0.08f * r}, V2{0.62f * r, 0.08f * r}}) {
            // The eye position turns with the head, but the offset and the stream below it do not,
            // so tears fall straight down in the figure's frame even when the head is tilted.
            const V2 at = h + Rotated(eye, k.headAngle) + V2{0.0f, -0.25f};
            p.Fill(Capsule(at, at + V2{0.05f, -0.9f}, 0.07f, 0.12f), Hex(0x7CC8F0, 0.85f));
        }
    }
    if (pose.sparkles) {
        const V2 spots[4] = {h + V2{-2.2f, 0.6f}, h + V2{2.0f, 1.3f}, h + V2{2.4f, -1.8f}, h + V2{-2.4f, -2.4f}};
        for (int i = 0; i < 4; ++i) {
            // Two of the four stars are large at a time, and the pairs swap with each frame:
            // numbers 0 and 2 on even frames, 1 and 3 on odd ones.
            const float size = ((i + pose.frame) % 2 == 0) ? 0.45f : 0.3f;
            p.Fill(Star(spots[i], size, size * 0.3f, 4, 90.0f), Hex(i % 2 ? 0xFFF5A0 : 0xFFFFFF, 0.95f));
        }
    }
    if (pose.notes) {
        // The nearer note hops by 0.15 on odd frames and the farther one stays still.
        const V2 spots[2] = {k.mouth + V2{1.1f, 0.9f + 0.15f * (pose.frame % 2)}, k.mouth + V2{1.9f, 0.2f}};
        for (int i = 0; i < 2; ++i) {
            const V2 c = spots[i];
            const Rgba colour = i == 0 ? look.accent : Shade(look.accent, 0.35f);
            p.FillOutlined(
                Union(Ellipse(c, {0.2f, 0.15f}, 20.0f), Capsule(c + V2{0.17f, 0.05f}, c + V2{0.17f, 0.75f}, 0.04f)),
                colour, kLine, 0.04f);
            p.FillOutlined(
                Polygon({c + V2{0.17f, 0.75f}, c + V2{0.5f, 0.55f}, c + V2{0.45f, 0.42f}, c + V2{0.17f, 0.58f}}),
                colour, kLine, 0.04f);
        }
    }
    if (pose.motion) {
        for (int i = 0; i < 4; ++i) {
            // The streaks are spread from 0.5 below the hips to 2.8 above them, on the figure's
            // back side. Each is thicker at the end nearer the body, so it appears to trail away.
            const float y = k.hips.y - 0.5f + 1.1f * i;
            const float x = -2.2f - 0.3f * (i % 2);
            p.Fill(Capsule({x - 1.3f, y}, {x, y}, 0.05f, 0.1f), Hex(0xFFFFFF, 0.75f));
        }
    }
    if (pose.rise) {
        for (int i = 0; i < 3; ++i) {
            // Integer division gives the spacing: i = 0 lands at -1.25, i = 1 on the other side at
            // 1.55, and i = 2 at -1.60. Each starts 0.45 higher than the one before and narrows
            // towards the top.
            const float x = i == 1 ? 1.55f : -1.25f - 0.35f * static_cast<float>(i / 2);
            const float y = 0.2f + 0.45f * static_cast<float>(i);
            p.Fill(Capsule({x, y}, {x, y + 1.2f}, 0.1f, 0.04f), Hex(0xFFFFFF, 0.75f));
        }
    }
    if (pose.shock) {
        // The exclamation mark is real lettering from the font code, with a warm gradient, set off
        // the head by multiples of its radius so that it clears large heads as well as small ones.
        Lettering mark;
        mark.height = 1.2f;
        mark.weight = 0.15f;
        mark.top = Hex(0xFFF07A);
        mark.bottom = Hex(0xFF8A2A);
        mark.outlineWidth = 0.1f;
        DrawText(p, "!", h + V2{r * 1.2f, r * 1.35f}, mark);
    }
}

}  // namespace artgen
