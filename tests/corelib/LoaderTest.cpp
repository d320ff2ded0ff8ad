// The content loader on a headless engine against a real server on loopback, with its cache in a
// temporary folder: downloads and cache hits by version, the per-frame limits, failures and
// retries, groups, cache names that stay inside the cache folder and never collide, and the
// version index's recovery.
#include "corelib/Loader.h"

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace com::vellum {
namespace {

namespace fs = std::filesystem;
using bopper::Engine;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::TemporaryFolder;
using bopper::test::Gate;
using bopper::test::LoopbackServer;
using bopper::test::StepUntil;
using Info = Loader::LDInfo;

// A file that can't be opened reads as an empty string instead of failing, so a comparison with
// the expected text also catches a missing file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parent folders are made first because ofstream doesn't create them. An existing file is cut
// to nothing before the write, which the damaged cache copies further down depend on.
void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A 2×1 picture as BMP bytes (24 bits a pixel, rows padded to 4 bytes), both pixels (10, 20, 30).
std::string PictureBytes() {
    // The sizes add up as 14 + 40 = 54 bytes of headers, then one row of 2 × 3 = 6 bytes padded to
    // 8, which makes 62.
    const unsigned char bytes[] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size 62, pixels at 54
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // info header: 2×1, one plane, 24 bits
        0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        30, 20, 10, 30, 20, 10, 0, 0,  // blue, green, red; padding
    };
    // The length is passed because the bytes contain zeros. Built from a pointer alone, the string
    // would end at the first zero, after three characters.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The test thread steps the engine while the server's handlers run on another thread. What both
// sides touch is therefore guarded by a mutex, atomic, or a gate.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, but TearDown still runs, which is
        // why it checks loader for null.
        ASSERT_TRUE(folder.IsValid());
        // This has to be set before a test makes its loader, so that the cache folder data1 and
        // the index sys/version.json land in the temporary folder.
        engine.GetApplication().persistentDataPath = folder.Path().string();
        // Counts the requests per path and answers "<path> v<hits>"; "/fail" answers 500 once.
        server.Routes().Get(R"(/c/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const int n = Hit(req.path);
            // The hit number in the body tells a cached copy from a fresh download: "/c/song #1"
            // served twice means the second came from the device, "#2" means the server was asked
            // again.
            res.set_content(req.path + " #" + std::to_string(n), "text/plain");
        });
        server.Routes().Get("/fail-once", [this](const httplib::Request& req, httplib::Response& res) {
            // Only the first request of a test fails. The count belongs to the fixture, which is
            // made anew for each test.
            if (Hit(req.path) == 1) {
                res.status = 500;
                res.set_content("broken", "text/plain");
            } else {
                res.set_content("mended", "text/plain");
            }
        });
        server.Routes().Get("/wait/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the handler blocks, so a test can wait until a given number of
            // requests is held at the gate. The count never goes down: it is the number of
            // arrivals, not of requests still held.
            ++waiting;
            gate.Wait();
            res.set_content(req.path, "text/plain");
        });
        server.Routes().Get("/picture", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(PictureBytes(), "image/bmp");
        });
        server.Routes().Get("/sound", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(ReadText(fs::path(BOPPER_FIXTURES) / "audio" / "tiny.wav"), "audio/wav");
        });
        server.Start();
    }
    void TearDown() override {
        // A handler held at the gate would keep its server thread blocked, so the gate opens
        // before anything is taken down, even when a test stopped early at an assertion.
        gate.Open();
        if (loader) {
            // The frame after Destroy lets the removal take effect before api() is checked.
            engine.GetSceneManager().Destroy(loader->GetSceneObject());
            engine.StepFrame();
        }
        // The instance is static and outlives the fixture. If it stayed set, the loader of the
        // next test would count as a second one and destroy itself.
        EXPECT_EQ(Loader::api(), nullptr);
    }

    Loader& MakeLoader() {
        loader = &engine.GetSceneManager().CreateObject("Loader").AddComponent<Loader>();
        return *loader;
    }
    // Loads and waits until its callbacks ran.
    template <class T = std::string>
    std::shared_ptr<Info> Fetch(const std::string& path, int version = 0, std::optional<std::string> localId = {}) {
        bool done = false;
        // Both callbacks set the same flag, so a failed request ends the wait too. Callers tell
        // the outcomes apart through the returned info.
        auto info = Loader::Load<T>(server.Url(path), [&](Info&) { done = true; }, [&](Info&) { done = true; }, version);
        if (!info) return nullptr;
        // The id can still be set after Load() because the request is not taken up until the
        // engine steps, which happens in StepUntil below.
        if (localId) info->SetLocalCacheId(*localId);
        EXPECT_TRUE(StepUntil(engine, [&] { return done; }));
        // The callbacks hold a reference to the local "done". They are dropped before it goes out
        // of scope, so a later Retry() on the returned info can't write to it.
        info->onComplete = info->onError = nullptr;
        return info;
    }
    fs::path Data() const { return folder.Path() / "data1"; }
    nlohmann::json Index() const { return nlohmann::json::parse(ReadText(folder.Path() / "sys" / "version.json")); }
    // The index is saved in a later frame than the download that changed it. Without these frames
    // Index() could parse the previous state, or the empty text of a file not yet written, which
    // throws.
    void SettleSave() { engine.RunFrames(2); }

    LogCapture log;
    TemporaryFolder folder{"loader-test"};
    Engine engine;
    LoopbackServer server;
    Gate gate;
    int Hit(const std::string& path) {
        std::lock_guard lock(hitsMutex);
        return ++hits[path];
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(hitsMutex);
        // Reading through operator[] adds a zero for a path not yet seen, so this changes the map
        // and needs the lock as much as Hit() does.
        return hits[path];
    }
    std::mutex hitsMutex;
    std::map<std::string, int> hits;  // requests seen per path, counted on the server's thread
    std::atomic<int> waiting{0};
    Loader* loader = nullptr;
};

TEST(LoaderIds, AutomaticIdTurnsTheAddressIntoOneLowerCaseName) {
    // With its host the id would be "h_" and 200 letters, 202 characters in all. The expected 128
    // letters without "h_" show that the end of the address is kept and its beginning cut off.
    const std::string longPath(200, 'x');
    const struct {
        std::string url, id;
    } cases[] = {
        {"", ""},
        {"https://Example.com/A/b.txt", "example.com_a_b.txt"},
        {"http://host/get?name=a b&x=1", "host_get_name_a_b_x_1"},
        // "__" is replaced in one pass: three in a row become two.
        {"https://h/a___b", "h_a__b"},
        {"https://h/" + longPath, std::string(128, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(Loader::GetAutoId(c.url), c.id) << c.url;
}

TEST(LoaderIds, CacheNamesStayInsideTheFolderAndNeverCollide) {
    // Kept as they are: a plain given id, and an automatic id nothing else could produce.
    EXPECT_EQ(Loader::CacheFileName("song-1.json", "https://h/x"), "song-1.json");
    EXPECT_EQ(Loader::CacheFileName(Info::LOCAL_AUTOID, "https://cdn.example/a/b.txt"), "cdn.example_a_b.txt");

    for (std::string_view id : {"../../etc/passwd", "..", ".", "a/b", "a\\b", "/abs", "x y", ""}) {
        const std::string name = Loader::CacheFileName(id, "https://h/x");
        EXPECT_TRUE(name.find('/') == std::string::npos && name.find('\\') == std::string::npos) << id;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // A name equal to its own last path component has no folder part, so joined to the cache
        // folder it names an entry directly inside it.
        EXPECT_EQ(fs::path(name).filename().string(), name) << id;
    }
    // Addresses whose automatic ids are equal get names of their own.
    const std::string tail(130, 'q');
    // All six addresses of the first row shorten to "h_a_b": the scheme is dropped, case is
    // folded, "/" and "?" become "_", and "//" becomes "__" and then "_". In the second row the
    // 130 letters of the tail fill the 128 kept characters, so the differing hosts are cut off.
    const std::vector<std::string> sameId[] = {
        {"https://h/a/b", "http://h/a/b", "https://h/a_b", "https://h/a//b", "https://h/a?b", "https://H/a/b"},
        {"https://one/" + tail, "https://two/" + tail},
    };
    for (const auto& urls : sameId) {
        std::set<std::string> names;
        for (const std::string& url : urls) {
            const std::string name = Loader::CacheFileName(Info::LOCAL_AUTOID, url);
            // The automatic id takes up to 128 characters, and what keeps equal ids apart comes on
            // top. The bound keeps the result below the 255 that common file systems allow for a
            // name.
            EXPECT_LE(name.size(), 200u);
            names.insert(name);
        }
        // The set drops duplicates, so it has as many names as there are addresses only if no two
        // of them share a name.
        EXPECT_EQ(names.size(), urls.size());
    }
    // A hashed name never equals a kept one.
    EXPECT_NE(Loader::CacheFileName("a/b", ""), Loader::CacheFileName("a_b", ""));
}

TEST_F(LoaderTest, OnlyWebAddressesAreLoaded) {
    MakeLoader();
    // A refused address gives a null info rather than one that fails later, so callers have to
    // check the result before they use it.
    EXPECT_EQ(Loader::Load<std::string>("file:///etc/passwd"), nullptr);
    EXPECT_EQ(Loader::Load<std::string>(""), nullptr);
    EXPECT_EQ(Loader::Load<std::string>("ftp://h/x"), nullptr);
    // The backslash is turned into a slash before the address is stored, and the id is built from
    // the corrected form. localId still holds the marker for an automatic name at this point.
    auto info = Loader::Load<std::string>("https://h\\x");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->url, "https://h/x");
    EXPECT_EQ(info->id, "h_x");
    EXPECT_EQ(info->localId, "$auto_id");
}

TEST_F(LoaderTest, ADownloadIsCachedAndServedAgainUpToItsVersion) {
    MakeLoader();
    auto first = Fetch("/c/song", 2, "song");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isFromWeb());
    EXPECT_FALSE(first->isFromCache());
    EXPECT_EQ(*first->GetLoadedData<std::string>(), "/c/song #1");
    // Asking for another type than the one loaded gives null; the text is not converted to bytes.
    EXPECT_EQ(first->GetLoadedData<std::vector<std::uint8_t>>(), nullptr);
    EXPECT_FLOAT_EQ(first->progress, 1.0f);
    EXPECT_EQ(ReadText(Data() / "song"), "/c/song #1");
    SettleSave();
    // The recorded size is the length of the body: "/c/song #1" has 10 characters. A later hit
    // compares it with the file.
    EXPECT_EQ(Index().dump(), R"({"files":[{"id":"song","size":10,"version":2}]})");

    // Same or lower version: from the device, the server is not asked.
    for (int version : {2, 1, 0}) {
        // The recorded version 2 satisfies any request for 2 or less, so the one download serves
        // all three rounds.
        auto again = Fetch("/c/song", version, "song");
        EXPECT_TRUE(again->isFromCache()) << version;
        EXPECT_EQ(*again->GetLoadedData<std::string>(), "/c/song #1");
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "A cached v[2] with localId <song> found!\n" + (Data() / "song").string() + "\n" +
                                                server.Url("/c/song")));
    EXPECT_EQ(Hits("/c/song"), 1);

    // A newer version is downloaded, replaces the file and is recorded.
    auto newer = Fetch("/c/song", 3, "song");
    EXPECT_TRUE(newer->isFromWeb());
    EXPECT_TRUE(log.Contains(LogLevel::Log, "A cached localId <song> with older version v[2] found!"));
    EXPECT_EQ(ReadText(Data() / "song"), "/c/song #2");
    SettleSave();
    EXPECT_EQ(Index()["files"][0]["version"], 3);
    // The new version replaced the entry with the same id. A second entry for "song" would make
    // the count 2.
    EXPECT_EQ(Index()["files"].size(), 1u);
}

TEST_F(LoaderTest, TheCacheHitLineNamesTheAddressWithoutItsQuery) {
    MakeLoader();
    Fetch("/c/q?token=secret", 0);
    auto again = Fetch("/c/q?token=secret", 0);
    // httplib gives the path without its query, so both requests would be counted under "/c/q".
    // One hit means the second fetch came from the cache.
    EXPECT_EQ(Hits("/c/q"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "A cached v[0] with localId <" + again->localId + "> found!\n" + again->localPath() + "\n" +
                                                server.Url("/c/q")));
}

TEST_F(LoaderTest, PicturesAndSoundsAreDecodedFromTheWebAndFromTheCache) {
    MakeLoader();
    // The first pass downloads and fills the cache, the second decodes the same bytes from the
    // stored files. Both have to end in the same kind of object.
    for (int pass = 0; pass < 2; ++pass) {
        auto picture = Fetch<bopper::WebImage>("/picture");
        auto sound = Fetch<bopper::AudioClip>("/sound");
        ASSERT_TRUE(picture && sound);
        EXPECT_EQ(picture->isFromCache(), pass == 1);
        EXPECT_EQ(sound->isFromCache(), pass == 1);
        auto image = picture->GetLoadedData<bopper::WebImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 2);
        // BMP stores blue first, so the file's bytes are 30, 20, 10. A first value of 10 shows
        // that the decoded picture starts with red.
        EXPECT_EQ(image->pixels[0], 10);
        EXPECT_NE(sound->GetLoadedData<bopper::AudioClip>(), nullptr);
    }
}

TEST_F(LoaderTest, ADownloadThatIsNoPictureSucceedsEmptyAndIsNotServedFromTheCache) {
    MakeLoader();
    auto first = Fetch<bopper::WebImage>("/c/text");
    EXPECT_TRUE(first->isFromWeb());
    // The transfer worked, so the request counts as loaded from the web. Only the decoding came to
    // nothing, which shows as null data and a warning, so callers have to check the data as well
    // as the status.
    EXPECT_EQ(first->GetLoadedData<bopper::WebImage>(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[Loader] | CastData | Texture <"));
    auto second = Fetch<bopper::WebImage>("/c/text");
    EXPECT_TRUE(second->isFromWeb());
    EXPECT_EQ(Hits("/c/text"), 2);
}

TEST_F(LoaderTest, ACachedCopyThatIsMissingEmptyOrOfAnotherSizeIsFetchedAgain) {
    MakeLoader();
    // Each case damages the stored file while its index entry stays valid, so only the check of
    // the file itself can reject the copy. For "cut" the body "/c/cut #1" was recorded with 9
    // bytes, and the replacement "/c/cut" has 6.
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: the file is removed
        std::string line;
    } cases[] = {
        {"missing", std::nullopt, "FileIO error v[0] with localId <missing> "},
        {"empty", "", "Invalid cached v[0] with localId <empty> (length = 0)"},
        {"cut", "/c/cut", "Invalid cached v[0] with localId <cut> (length = 6, recorded 9)"},
    };
    for (const auto& c : cases) {
        Fetch(std::string("/c/") + c.name, 0, c.name);
        if (c.content) WriteText(Data() / c.name, *c.content);
        else fs::remove(Data() / c.name);
        // Clearing the log here means the expected line can only come from the second fetch.
        log.Clear();
        auto again = Fetch(std::string("/c/") + c.name, 0, c.name);
        EXPECT_TRUE(again->isFromWeb()) << c.name;
        EXPECT_EQ(*again->GetLoadedData<std::string>(), std::string("/c/") + c.name + " #2");
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, c.line)) << c.name;
        EXPECT_EQ(ReadText(Data() / c.name), std::string("/c/") + c.name + " #2");
    }
}

TEST_F(LoaderTest, ACacheIdNeverWritesOutsideTheCacheFolder) {
    MakeLoader();
    auto info = Fetch("/c/evil", 0, "../../escaped");
    ASSERT_TRUE(info->isFromWeb());
    EXPECT_FALSE(fs::exists(folder.Path() / "escaped"));
    // Taken literally, "../../escaped" leads from data1 up through the temporary folder to its
    // parent, so the check there covers the full climb and the one above covers a climb of a
    // single step.
    EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "escaped"));
    ASSERT_EQ(fs::path(info->localPath()).parent_path(), Data());
    EXPECT_EQ(ReadText(info->localPath()), "/c/evil #1");
    // And it is found again under the same name.
    EXPECT_TRUE(Fetch("/c/evil", 0, "../../escaped")->isFromCache());
}

TEST_F(LoaderTest, DisabledCacheDownloadsAndWritesNothing) {
    MakeLoader();
    bool done = false;
    auto info = Loader::Load<std::string>(server.Url("/c/nocache"), [&](Info&) { done = true; });
    // The cache has to be switched off before the first frame takes up the request. Done after the
    // load, as further down, it only produces a warning.
    info->DisableLocalCache();
    ASSERT_TRUE(StepUntil(engine, [&] { return done; }));
    EXPECT_TRUE(info->isFromWeb());
    // The folder may exist as long as it is empty. The exists() test comes first because
    // is_empty() throws on a missing path.
    EXPECT_FALSE(fs::exists(Data()) && !fs::is_empty(Data()));
    // A second disable complains about the state it finds.
    info->DisableLocalCache();
    // lcStatus is the state of the local cache alone. It reads Failed here although the download
    // succeeded.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Something wrong! invalid lcStatus: Failed"));
}

TEST_F(LoaderTest, AFailureCallsOnErrorOnceAndRetryFetchesAgain) {
    MakeLoader();
    int completes = 0, errors = 0;
    auto info = Loader::Load<std::string>(server.Url("/fail-once"), [&](Info&) { ++completes; }, [&](Info&) { ++errors; });
    ASSERT_TRUE(StepUntil(engine, [&] { return errors > 0; }));
    // The extra frames give a second onError call the chance to happen; stopping at the first
    // would hide it.
    engine.RunFrames(5);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(info->isFailed());
    EXPECT_FALSE(info->errorMessage.empty());
    EXPECT_FLOAT_EQ(info->progress, 0.0f);
    // The answer with status 500 had a body, "broken". It must not be stored, or the retry could
    // be served from the cache.
    EXPECT_FALSE(fs::exists(Data() / info->localId));

    // The retry works on the same info and keeps its callbacks: the next result arrives in
    // "completes", and "errors" stays at 1.
    info->Retry();
    ASSERT_TRUE(StepUntil(engine, [&] { return completes > 0; }));
    EXPECT_EQ(*info->GetLoadedData<std::string>(), "mended");
    EXPECT_EQ(errors, 1);

    // Retry() accepts only a failed request. On a finished one it logs a warning that names the
    // status.
    info->Retry();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Retry() failed - Invalid status: must be LDStatus.Failed! status=Success"));
}

TEST_F(LoaderTest, ARetryOfARequestWithoutCacheStillReachesTheWeb) {
    MakeLoader();
    int errors = 0, completes = 0;
    auto info = Loader::Load<std::string>(server.Url("/fail-once"), [&](Info&) { ++completes; }, [&](Info&) { ++errors; });
    info->DisableLocalCache();
    ASSERT_TRUE(StepUntil(engine, [&] { return errors == 1; }));
    info->Retry();
    // The route fails only on its first hit, so onComplete can run only if the retry really made a
    // second request.
    ASSERT_TRUE(StepUntil(engine, [&] { return completes == 1; }));
}

TEST_F(LoaderTest, AFifthWebRequestWaitsForOneOfTheFirstFour) {
    MakeLoader();
    int done = 0;
    // The cache is off for all six, so each of them needs a web slot. The gate holds the first
    // four, which keeps the slots taken for as long as the test wants.
    for (int i = 0; i < 6; ++i)
        Loader::Load<std::string>(server.Url("/wait/" + std::to_string(i)), [&](Info&) { ++done; })->DisableLocalCache();
    ASSERT_TRUE(StepUntil(engine, [&] { return waiting == 4; }));
    // Thirty more frames give a fifth request time to reach the server if the limit didn't hold.
    engine.RunFrames(30);
    EXPECT_EQ(waiting, 4);
    EXPECT_EQ(loader->nRequesting, 4);
    EXPECT_EQ(done, 0);
    gate.Open();
    ASSERT_TRUE(StepUntil(engine, [&] { return done == 6; }));
    // The gate stays open, so the last two pass straight through once slots are free. The arrivals
    // then add up to 4 + 2 = 6.
    EXPECT_EQ(waiting, 6);
}

TEST_F(LoaderTest, FramesWithAGroupInProgressAllocateNothing) {
    MakeLoader();
    bool done = false;
    auto group = Loader::CreateGroup([&](Loader::LDGroup&) { done = true; });
    group->Add<std::string>(server.Url("/wait/a"));
    group->list[0]->DisableLocalCache();
    ASSERT_TRUE(StepUntil(engine, [&] { return waiting == 1; }));
    // These frames let anything that allocates only once, such as a buffer growing to its size,
    // happen before the counting starts.
    engine.RunFrames(10);
    testing::StartCountingAllocations();
    engine.RunFrames(30);
    // The counting ends before the gate opens, because finishing a request may allocate. Only the
    // frames that wait have to do without.
    EXPECT_EQ(testing::StopCountingAllocations(), 0u);
    gate.Open();
    ASSERT_TRUE(StepUntil(engine, [&] { return done; }));
}

TEST_F(LoaderTest, CachedFilesAreReadAtMostMaxFileIOPerFrame) {
    MakeLoader().maxFileIOPerFrame = 2;
    // These downloads fill the cache one by one, so that the five loads below all compete for file
    // reads at the same time.
    for (int i = 0; i < 5; ++i) Fetch("/c/f" + std::to_string(i));
    std::map<std::int64_t, int> perFrame;
    int done = 0;
    std::vector<std::shared_ptr<Info>> infos;
    for (int i = 0; i < 5; ++i)
        infos.push_back(Loader::Load<std::string>(server.Url("/c/f" + std::to_string(i)), [&](Info&) {
            // The callbacks are grouped by the frame they run in. Five files at two a frame make 2
            // + 2 + 1, hence the three frames expected below.
            ++perFrame[engine.GetTime().frameCount];
            ++done;
        }));
    ASSERT_TRUE(StepUntil(engine, [&] { return done == 5; }));
    for (const auto& info : infos) EXPECT_TRUE(info->isFromCache());
    EXPECT_EQ(perFrame.size(), 3u);
    for (const auto& [frame, n] : perFrame) EXPECT_LE(n, 2) << frame;
}

TEST_F(LoaderTest, AGroupCompletesOnceAfterItsLastRequestCountingFailures) {
    MakeLoader();
    int completes = 0;
    auto group = Loader::CreateGroup<std::string>({server.Url("/c/g1"), server.Url("/c/g2"), "not an address"},
                                                  [&](Loader::LDGroup&) { ++completes; });
    // The request joins the group after its creation but before a frame has run, so the completion
    // waits for it as well.
    group->Add<std::string>(server.Url("/fail-once"), 0, "failing");
    ASSERT_TRUE(StepUntil(engine, [&] { return completes > 0; }));
    engine.RunFrames(5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(group->nSuccess, 2);
    // The refused address counts as failed just like the request the server answered with 500.
    // That makes two of four successful and a progress of 2 / 4 = 0.5.
    EXPECT_EQ(group->nFailed, 2);
    EXPECT_FLOAT_EQ(group->progress, 0.5f);
    const auto data = group->GetLoadedData<std::string>();
    // The data keeps one place per request in the order they were added, with null for a failure,
    // so an index in the result matches the index in the list. An index past the end also gives
    // null.
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(*data[1], "/c/g2 #1");
    EXPECT_EQ(data[2], nullptr);
    EXPECT_EQ(group->GetLoadedDataAt<std::string>(7), nullptr);
    EXPECT_EQ(Loader::allGroups().back(), group);

    // Retry fetches the failed request again; the group has no completion left to call.
    group->Retry();
    // Index 3 is the request that got the 500, and its second hit succeeds. Index 2 is the refused
    // address, which has nothing to fetch.
    ASSERT_TRUE(StepUntil(engine, [&] { return group->list[3]->isSuccess(); }));
    EXPECT_EQ(completes, 1);

    // A group of nothing but refused addresses still completes.
    bool empty = false;
    Loader::CreateGroup<std::string>({"nope"}, [&](Loader::LDGroup& g) { empty = g.nFailed == 1; });
    ASSERT_TRUE(StepUntil(engine, [&] { return empty; }));
}

TEST_F(LoaderTest, AnUnreadableIndexStartsEmptyAndKeepsTheOldFilesAside) {
    // The index breaks off inside its first entry, as a write that was cut short would leave it.
    WriteText(folder.Path() / "sys" / "version.json", "{\"files\":[{\"id\":");
    WriteText(Data() / "old", "old bytes");
    MakeLoader();
    engine.StepFrame();
    ASSERT_NE(Loader::fvManager(), nullptr);
    EXPECT_TRUE(Loader::fvManager()->files.empty());
    EXPECT_EQ(ReadText(folder.Path() / "sys" / "version.json.aside-1"), "{\"files\":[{\"id\":");
    // Without the index nobody knows which versions the stored files have, so the folder moves
    // aside together with it. The old bytes stay on disk but are no longer served.
    EXPECT_EQ(ReadText(folder.Path() / "data1.aside-1" / "old"), "old bytes");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "version.json is unreadable"));
    // The cache works again from scratch.
    EXPECT_TRUE(Fetch("/c/old", 0, "old")->isFromWeb());
    SettleSave();
    EXPECT_EQ(Index()["files"][0]["id"], "old");
}

TEST_F(LoaderTest, FilesWithoutAnIndexAreSetAsideToo) {
    // There is no index at all here. Files without one are as unusable as files with a broken one,
    // because their versions are unknown.
    WriteText(Data() / "stray", "x");
    MakeLoader();
    engine.StepFrame();
    EXPECT_TRUE(fs::exists(folder.Path() / "data1.aside-1" / "stray"));
    EXPECT_FALSE(fs::exists(Data() / "stray"));
}

TEST_F(LoaderTest, ASecondLoaderDestroysItself) {
    Loader& first = MakeLoader();
    // The fixture's pointer stays on the first loader, so TearDown destroys the one that survives.
    auto& second = engine.GetSceneManager().CreateObject("Other").AddComponent<Loader>();
    (void)second;
    engine.StepFrame();
    EXPECT_EQ(Loader::api(), &first);
    // The static Load() still reaches the first loader after the second has gone.
    EXPECT_TRUE(Fetch("/c/one")->isFromWeb());
}

}  // namespace
}  // namespace com::vellum
