// The generated art as the build leaves it under generated/Art: every animation state of every
// character template has frames, and frame 0 of each state differs from every other state's;
// every icon, stage layer and arrow picture that a template names exists; the atlas index lists
// every atlas beside its texture; every singer's left and right notes lean the way of their lane
// on screen; and drawing a job twice gives the same bytes.
#include "Cast.h"
#include "Jobs.h"

#include "engine/storage/TemporaryFolder.h"
#include "stage/CharacterAnimController.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace artgen {
namespace {

namespace fs = std::filesystem;

// Checks the art already built on disk against the templates in the source assets, so the art must
// be generated before these tests run. Each atlas is a JSON file beside a PNG: ReadJson and
// RectsOf turn the JSON into a map from sprite name to rectangle, and Checksum and MeanColumn
// measure the pixels inside one rectangle. Sprite names are the link between templates, atlases
// and pictures. The last test calls RunJob itself and compares its files with the built ones byte
// for byte.
const fs::path kAssets = BOPPER_ASSETS;
const fs::path kArt = fs::path(BOPPER_GENERATED_ASSETS) / "Art";

// The false turns exceptions off: a missing or malformed file gives a discarded value, for which
// contains() is false and is_object() and is_array() are too.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);
}

// A file that cannot be opened reads as an empty string, so callers that compare two files must
// also check that one is not empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directory order is unspecified; sorting makes the tests visit files, and report failures, in the
// same order everywhere. A missing folder throws.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A rectangle is x, y, width, height, as the pixel loops below use it. If a name occurs twice in
// an atlas, the later rectangle wins.
std::map<std::string, std::vector<int>> RectsOf(const nlohmann::json& atlas) {
    std::map<std::string, std::vector<int>> rects;
    for (const auto& s : atlas["sprites"]) rects[s["name"].get<std::string>()] = s["rect"].get<std::vector<int>>();
    return rects;
}

// FNV-1a over the straight RGBA bytes of a rectangle of the picture.
std::uint64_t Checksum(SDL_Surface* image, const std::vector<int>& rect) {
    std::uint64_t h = 1469598103934665603ull;
    // Rows lie pitch bytes apart, which can be more than width times 4. Here x counts bytes: a
    // rectangle at x 10 and 2 pixels wide covers bytes 40 to 47 of each row. The surface must
    // already be in a format of 4 bytes per pixel.
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
        for (int x = rect[0] * 4; x < (rect[0] + rect[2]) * 4; ++x)
            h = (h ^ pixels[y * image->pitch + x]) * 1099511628211ull;
    return h;
}

TEST(GeneratedArt, EveryStateOfEveryCharacterHasFramesAndEachStateLooksDifferent) {
    std::size_t characters = 0;
    for (const fs::path& file : Files(kAssets / "Character")) {
        std::string error;
        const auto character = ReadCharacterTemplate(file, error);
        ASSERT_TRUE(character) << error;
        SCOPED_TRACE(character->name);
        const fs::path atlas = kArt / "Characters" / (character->name + ".json");
        const auto rects = RectsOf(ReadJson(atlas));
        SDL_Surface* loaded = IMG_Load((kArt / "Characters" / (character->name + ".png")).string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // IMG_Load keeps whatever format suits the file. RGBA32 guarantees four bytes per pixel in
        // the order red, green, blue, alpha on any machine, which Checksum relies on.
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::map<std::uint64_t, std::string> seen;
        for (const std::string& state : character->states) {
            const auto first = rects.find(FrameSpriteName(character->name, state, 0));
            // ASSERT, because the next line reads through the iterator.
            ASSERT_NE(first, rects.end()) << state;
            const std::uint64_t sum = Checksum(image, first->second);
            // emplace leaves the map alone when the sum is already there. Then fresh is false and
            // at points to the earlier state with the same picture, which the message names.
            const auto [at, fresh] = seen.emplace(sum, state);
            EXPECT_TRUE(fresh) << state << " looks like " << at->second;
        }
        SDL_FreeSurface(image);
        ++characters;
    }
    // Guards against a folder with too few templates passing the loop. Adding or removing a
    // character means changing this number.
    EXPECT_EQ(characters, 18u);
}

// The alpha-weighted mean column of a rectangle of the picture.
double MeanColumn(SDL_Surface* image, const std::vector<int>& rect) {
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    // Each pixel counts by its opacity, so soft edges pull less than solid parts. Two solid pixels
    // in columns 2 and 4 give 3; the column is counted from the rectangle's left edge, so the
    // place in the atlas does not matter.
    double sum = 0.0, weight = 0.0;
    for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
        for (int x = rect[0]; x < rect[0] + rect[2]; ++x) {
            // The fourth byte of an RGBA32 pixel is its alpha.
            const double a = pixels[y * image->pitch + x * 4 + 3];
            sum += a * (x - rect[0]);
            weight += a;
        }
    // A fully transparent rectangle has no weight; it gives 0 instead of dividing by zero.
    return weight > 0.0 ? sum / weight : 0.0;
}

TEST(GeneratedArt, EverySingerLeansTheWayOfItsLaneOnScreen) {
    for (const fs::path& file : Files(kAssets / "Character")) {
        std::string error;
        const auto character = ReadCharacterTemplate(file, error);
        ASSERT_TRUE(character) << error;
        SCOPED_TRACE(character->name);
        const auto type = static_cast<bopper::CharacterType>(character->type);
        const auto rects = RectsOf(ReadJson(kArt / "Characters" / (character->name + ".json")));
        SDL_Surface* loaded = IMG_Load((kArt / "Characters" / (character->name + ".png")).string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The hero stands on the player's side turned round; everyone else as drawn.
        const double screen = type == bopper::CharacterType::Hero ? -1.0 : 1.0;
        // Finds the state through the controller's own mapping from command to animation, then
        // measures its first frame. For the Hero the sign flips the comparison: an idle mean of 30
        // becomes -30 and a frame drawn at 34 becomes -34, which counts as further left.
        auto column = [&](std::string_view command) {
            const std::string state(bopper::CharacterAnimController::GetOpponentAnim(type, command));
            const auto rect = rects.find(FrameSpriteName(character->name, state, 0));
            // The lambda returns a value, so it cannot use ASSERT. It records the failure and
            // returns 0 without touching the missing rectangle.
            EXPECT_NE(rect, rects.end()) << command << " -> " << state;
            return rect == rects.end() ? 0.0 : screen * MeanColumn(image, rect->second);
        };
        const double idle = column("idle");
        // A shift has to exceed two columns from idle, so a difference of a pixel or so does not
        // pass as a lean.
        EXPECT_LT(column("singLEFT"), idle - 2.0);
        EXPECT_GT(column("singRIGHT"), idle + 2.0);
        SDL_FreeSurface(image);
    }
}

TEST(GeneratedArt, EveryPictureATemplateNamesIsInAnAtlasTheIndexLists) {
    const nlohmann::json index = ReadJson(kArt / "index.json");
    ASSERT_TRUE(index.contains("atlases"));
    std::set<std::string> sprites;
    for (const auto& path : index["atlases"]) {
        // Index entries are relative to the generated root and have no extension; the picture and
        // its JSON share the base name.
        const fs::path base = fs::path(BOPPER_GENERATED_ASSETS) / path.get<std::string>();
        EXPECT_TRUE(fs::exists(base.string() + ".png")) << path;
        const nlohmann::json atlas = ReadJson(base.string() + ".json");
        EXPECT_EQ(atlas["texture"], path);
        // Names from all atlases go into one set: a template may use a sprite from any of them.
        for (const auto& [name, rect] : RectsOf(atlas)) sprites.insert(name);
    }
    std::vector<std::string> named;
    for (const fs::path& file : Files(kAssets / "Character")) {
        std::string error;
        const auto character = ReadCharacterTemplate(file, error);
        ASSERT_TRUE(character) << error;
        named.push_back(character->iconFun);
        named.push_back(character->iconSad);
    }
    // Every "sprite" field of the arrow and stage templates.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
        // Walks the whole tree, since a "sprite" field can sit at any depth. Numbers, strings and
        // other plain values end the recursion. It is a std::function so that it can call itself
        // by name.
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it.key() == "sprite" && it->is_string()) named.push_back(it->get<std::string>());
                // Runs for every value, also after a match, so a "sprite" field that holds an
                // object is searched and not taken as a name.
                collect(*it);
            }
        } else if (node.is_array()) {
            for (const auto& child : node) collect(child);
        }
    };
    for (const char* folder : {"Arrows", "Stage"})
        for (const fs::path& file : Files(kAssets / folder)) collect(ReadJson(file));
    // And the pictures the match scene asks for by name.
    for (const char* lane : {"Left", "Down", "Up", "Right"})
        for (const char* kind : {"Lane/Target/", "Lane/Pressed/", "Lane/Confirm/"})
            named.push_back(std::string(kind) + lane + (std::string(kind) == "Lane/Confirm/" ? "_0" : ""));
    for (const char* name :
         {"Lane/HitZone", "Judgement/Sick", "Judgement/Good", "Judgement/Bad", "Judgement/Shit", "Judgement/Miss",
          "Countdown/Three", "Countdown/Two", "Countdown/One", "Countdown/Go", "Health/Back", "Health/Fill",
          "Button/Pause", "Button/Resume", "Button/Retry", "Button/Home", "Button/NextTrack", "Pause/Title",
          "Defeat/Background", "Defeat/Frame_0"})
        named.push_back(name);
    // The lists in this test supply 32 names, 12 for the lanes and 20 others, so the templates
    // must add at least 29. This catches template folders that were read as empty.
    ASSERT_GT(named.size(), 60u);
    // EXPECT lets one run list all the missing pictures.
    for (const std::string& name : named) EXPECT_TRUE(sprites.count(name)) << name;
}

TEST(GeneratedArt, DrawingAJobTwiceGivesTheSameBytesAsTheBuild) {
    bopper::TemporaryFolder first("artgen-a"), second("artgen-b");
    std::string error;
    // One job of the character kind and one outside that folder. The job name is also the path of
    // its files under Art.
    for (const std::string job : {"Characters/Robot", "Lanes"}) {
        SCOPED_TRACE(job);
        ASSERT_TRUE(RunJob(job, kAssets, first.Path(), error)) << error;
        ASSERT_TRUE(RunJob(job, kAssets, second.Path(), error)) << error;
        for (const char* extension : {".png", ".json"}) {
            const std::string a = ReadBytes(first.Path() / ("Art/" + job + extension));
            // Two missing files would both read as empty and compare equal.
            ASSERT_FALSE(a.empty());
            EXPECT_EQ(a, ReadBytes(second.Path() / ("Art/" + job + extension)));
            // Also compares with the build, so built art left over from older drawing code or
            // templates fails here.
            EXPECT_EQ(a, ReadBytes(kArt / (job + extension)));
        }
    }
    // An unknown character must fail with a message that names it.
    EXPECT_FALSE(RunJob("Characters/Nobody", kAssets, first.Path(), error));
    EXPECT_NE(error.find("Nobody"), std::string::npos);
}

}  // namespace
}  // namespace artgen
