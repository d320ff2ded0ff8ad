// Loader: the request queue worked once per frame, both sides of a request, groups, cache names.
#include "corelib/Loader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/crypto/Sha256.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace com::vellum {

namespace fs = std::filesystem;
using bopper::Delegate;
using bopper::Log;

namespace {

// Works a process-wide queue of load requests, one step per frame, on behalf of the first Loader
// to awake. Load() only queues; Update() runs the waiting next-frame calls, then CheckStatuses()
// advances or finishes requests and StartLoads() spends the frame's budget on new ones. A request
// has a cache side (lcStatus) and a web side (wbStatus), and a failed cache side is what sends it
// to the web. Groups listen through their items' callbacks and recount in a next-frame call. The
// shared state lives here, outside the component, and OnDestroy() releases the queue and the
// index.
struct Statics {
    std::unique_ptr<FileVersionManager> fvManager;
    std::vector<std::shared_ptr<Loader::LDGroup>> allGroups;
    Loader* api = nullptr;
    std::vector<std::shared_ptr<Loader::LDInfo>> queue;
    std::vector<Delegate<void()>> delayCalls;
    fs::path root;
};

Statics& S() {
    static Statics statics;
    return statics;
}

// These serve by address, not by value: two distinct objects give two distinct keys for next-frame
// calls, though both hold 0.
const char kSaveKey = 0;
const char kCheckKey = 0;

// One pass from left to right that does not rescan its own output, so "__" to "_" turns "___" into
// "__". `from` must not be empty, or the scan would never advance.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(s, pos, hit - pos);
        out += to;
    }
    out.append(s, pos);
    s = std::move(out);
}

bool IsNameChar(char c) {
    // The cast is needed because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// A plain file name: no separator, no "." or "..", nothing a file system treats specially.
bool IsSafeName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && name != "." && name != ".." && std::all_of(name.begin(), name.end(), IsNameChar);
}

// The automatic id tells addresses apart only when undoing it is possible: https, lower-case
// letters, digits, ".", "-" and single "/" (which alone becomes "_"), and short enough to be kept
// whole.
bool AutoIdIsUnambiguous(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme) return false;
    const std::string_view rest = url.substr(scheme.size());
    if (rest.empty() || rest.size() > 128 || rest.find("//") != std::string_view::npos) return false;
    // "_" is refused because "/" turns into it: host/c_d and host/c/d would both become host_c_d.
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '/';
    });
}

// The kind and a line break go in ahead of the source, so an id and an address with the same text
// hash differently. 16 hex digits keep 64 bits of the digest.
std::string ShortHash(std::string_view kind, std::string_view source) {
    bopper::Sha256 sha;
    sha.Update(kind);
    sha.Update(std::string_view("\n", 1));
    sha.Update(source);
    return bopper::Sha256::ToHex(sha.Finish()).substr(0, 16);
}

// "~" never appears in a kept name, so a hashed name cannot equal one.
std::string HashedName(std::string_view name, std::string_view kind, std::string_view source) {
    // Keeps the last 100 characters, so the whole name is at most 100 + 1 + 16 = 117 long. The
    // hash covers the full source, so what is cut or replaced here still tells names apart.
    std::string safe(name.size() > 100 ? name.substr(name.size() - 100) : name);
    for (char& c : safe)
        if (!IsNameChar(c)) c = '_';
    return safe + "~" + ShortHash(kind, source);
}

// The address as the log may show it: without its query, which can carry a token.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // Only a real read error fails; an empty file succeeds with empty text. `out` is untouched on
    // failure.
    if (in.bad()) return false;
    out = std::move(text).str();
    return true;
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    // Replaces the old file in one step after the stream has closed. When the write failed, the
    // return above has already left the old file in place.
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

const char* LDStatusName(LDStatus status) {
    switch (status) {
        case LDStatus::Idle: return "Idle";
        case LDStatus::LCExist: return "LCExist";
        case LDStatus::Start: return "Start";
        case LDStatus::Failed: return "Failed";
        case LDStatus::Success: return "Success";
    }
    return "?";
}

const char* LDDataTypeName(LDDataType type) {
    switch (type) {
        case LDDataType::Text: return "Text";
        case LDDataType::Bytes: return "Bytes";
        case LDDataType::Texture: return "Texture";
        case LDDataType::AudioClip: return "AudioClip";
    }
    return "?";
}

// ---- Loader ----

std::shared_ptr<Loader::LDInfo> Loader::LoadOf(LDDataType type, std::string url, LDInfo::Callback onComplete,
                                               LDInfo::Callback onError, int version) {
    // Other schemes get no request at all. Callers must expect nullptr, which LDGroup::Add() turns
    // into a failed placeholder.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return nullptr;
    // Done before the id is made, so both spellings of an address share one id.
    std::replace(url.begin(), url.end(), '\\', '/');
    auto info = std::make_shared<LDInfo>();
    info->url = std::move(url);
    info->id = GetAutoId(info->url);
    info->dataType = type;
    info->version = version;
    info->onComplete = std::move(onComplete);
    info->onError = std::move(onError);
    Load(info);
    return info;
}

// Queuing starts nothing by itself, so a caller can still adjust the request after LoadOf()
// returns, as AddOf() does.
void Loader::Load(std::shared_ptr<LDInfo> info) {
    if (info) S().queue.push_back(std::move(info));
}

std::shared_ptr<Loader::LDGroup> Loader::CreateGroup(LDGroup::Callback onComplete) {
    auto group = std::make_shared<LDGroup>();
    group->onComplete = std::move(onComplete);
    // This reference keeps the group alive when the caller drops its own; the items' callbacks
    // hold it only weakly.
    S().allGroups.push_back(group);
    return group;
}

// Lossy by design of its steps: host/Pics//A.png?v=2 becomes host_pics_a.png_v_2, and so do other
// spellings. Long ids keep their last 128 characters. CacheFileName() makes up for the collisions.
std::string Loader::GetAutoId(std::string_view url) {
    if (url.empty()) return {};
    std::string id(url);
    ReplaceAll(id, "http://", "");
    ReplaceAll(id, "https://", "");
    for (std::string_view from : {"?", "=", " ", "&", "/"}) ReplaceAll(id, from, "_");
    ReplaceAll(id, "__", "_");
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (id.size() > 128) id = id.substr(id.size() - 128);
    return id;
}

std::string Loader::CacheFileName(std::string_view localId, std::string_view url) {
    if (localId == LDInfo::LOCAL_AUTOID) {
        std::string autoId = GetAutoId(url);
        if (AutoIdIsUnambiguous(url) && IsSafeName(autoId)) return autoId;
        // The hash is taken from the address and not from autoId, since two addresses may share
        // the same autoId.
        return HashedName(autoId, "url", url);
    }
    if (IsSafeName(localId)) return std::string(localId);
    return HashedName(localId, "id", localId);
}

// Relative to the root chosen in Awake(). A folder that cannot be created is not reported here;
// writing the file then fails.
std::string Loader::GetLocalPath(std::string_view path, std::string_view fileName, int /*version*/, bool createDir) {
    const fs::path folder = S().root / path;
    if (createDir) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    return (folder / fileName).string();
}

// A call from the same listener replaces the waiting one and keeps its place, so repeated requests
// within a frame run once.
void Loader::CallNextFrame(Delegate<void()> action) {
    for (Delegate<void()>& waiting : S().delayCalls)
        if (waiting.SameListener(action)) {
            waiting = std::move(action);
            return;
        }
    S().delayCalls.push_back(std::move(action));
}

FileVersionManager* Loader::fvManager() { return S().fvManager.get(); }
const std::vector<std::shared_ptr<Loader::LDGroup>>& Loader::allGroups() { return S().allGroups; }
Loader* Loader::api() { return S().api; }

void Loader::Awake() {
    // The first loader stays in charge. The flag keeps a later one out of the shared state in
    // Start(), Update() and OnDestroy(), which may still run before it is gone.
    if (S().api && S().api != this) {
        _duplicate = true;
        GetEngine().GetSceneManager().Destroy(*this);
        return;
    }
    S().api = this;
    const std::string& persistent = GetEngine().GetApplication().persistentDataPath;
    S().root = persistent.empty() ? bopper::DataFolders::ResolvePersistent() : fs::path(persistent);
}

void Loader::Start() {
    if (_duplicate) return;
    if (dontDestroyOnLoad) GetEngine().GetSceneManager().DontDestroyOnLoad(GetSceneObject());
    if (!S().fvManager) {
        S().fvManager = std::make_unique<FileVersionManager>(S().root, [](FileVersionManager& index) {
            // Each request for a save carries the same target and key, which lets CallNextFrame()
            // fold many index changes into one save.
            CallNextFrame(Delegate<void()>::FromCallable(&index, &kSaveKey, [&index] { index.Save(); }));
        });
        S().fvManager->Load();
    }
}

void Loader::Update() {
    // Counting from 0, the first two updates do no work; queued requests and calls wait for the
    // third.
    if (_duplicate || _framesStarted < 2) {
        ++_framesStarted;
        return;
    }
    Statics& s = S();
    if (!s.delayCalls.empty()) {
        // Swapped out before running, so a call that schedules another adds to the fresh list, not
        // to the one being walked. The new call runs in the next frame.
        _runningCalls.swap(s.delayCalls);
        for (const Delegate<void()>& call : _runningCalls)
            if (call.IsAlive()) call();
        _runningCalls.clear();
    }
    if (s.queue.empty()) return;
    // Requests made by callbacks go into the fresh queue and are appended after this step.
    _working.swap(s.queue);
    CheckStatuses();
    StartLoads();
    // Unfinished requests stay ahead of those added meanwhile. The final swap hands the merged
    // list back and leaves _working empty for the next step.
    _working.insert(_working.end(), std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
    s.queue.clear();
    s.queue.swap(_working);
}

void Loader::CheckStatuses() {
    nRequesting = 0;
    // Walks backwards so that erasing an entry does not shift those still to be visited. Requests
    // finishing in the same frame therefore report last queued first.
    for (std::size_t i = _working.size(); i-- > 0;) {
        // A copy of the pointer, because the erase below may drop the last other reference before
        // the callbacks run.
        std::shared_ptr<LDInfo> info = _working[i];
        // A request without a cache id goes through the check too, which sends it to the web.
        if (info->lcStatus == LDStatus::Idle) {
            info->CheckLocal();
            continue;
        }
        if (info->isLoading()) {
            // The update may finish the request, so its state is asked again; one that just ended
            // gives its slot back in this same frame.
            info->UpdateProgress();
            if (info->isLoading()) ++nRequesting;
        }
        if (info->isDone()) {
            // Removed before the callbacks run: an onError that calls Retry() queues the request
            // again, and it would otherwise be listed twice.
            _working.erase(_working.begin() + static_cast<std::ptrdiff_t>(i));
            info->TriggerCallbacks();
        }
    }
}

void Loader::StartLoads() {
    // What is still running counts against the limit: with maxWebRequest at 4 and 3 in progress,
    // one more may start.
    int requests = maxWebRequest - nRequesting;
    int fileReads = maxFileIOPerFrame;
    for (const auto& info : _working) {
        if (info->lcStatus != LDStatus::LCExist) continue;
        if (info->local_willLoadUsingFileIO()) {
            // File reads have a separate limit because LoadLocal() reads and decodes on the spot.
            // Those beyond it stay LCExist and wait for a later frame.
            if (fileReads > 0) {
                info->LoadLocal();
                --fileReads;
            }
        } else if (requests > 0) {
            // Cached items not read through file IO draw on the web budget, ahead of the downloads
            // below.
            ++nRequesting;
            info->LoadLocal();
            --requests;
        }
    }
    // Runs after the local reads, so a request whose cached copy just failed can go to the web in
    // the same step.
    for (const auto& info : _working) {
        if (requests <= 0) break;
        if (!info->willCheckWeb()) continue;
        ++nRequesting;
        info->LoadWeb();
        --requests;
    }
}

void Loader::OnDestroy() {
    if (_duplicate || S().api != this) return;
    Statics& s = S();
    // Writes of this frame are not lost with the loader.
    if (s.fvManager) {
        // A waiting call aimed at the index means it has unsaved changes, so it is saved now
        // instead of in a frame that will not come.
        for (const Delegate<void()>& call : s.delayCalls)
            if (call.Target() == s.fvManager.get()) {
                s.fvManager->Save();
                break;
            }
    }
    // Requests still queued are dropped without their callbacks.
    for (const auto& info : s.queue) info->_webHandle.Cancel();
    s.queue.clear();
    // Cleared before the index is destroyed, since waiting saves refer to it.
    s.delayCalls.clear();
    s.fvManager.reset();
    s.api = nullptr;
}

// ---- LDInfo ----

Loader::LDInfo& Loader::LDInfo::SetLocalCacheId(std::string value) {
    // The path and the made name derive from the id, so both are reset and CheckLocal() works them
    // out again.
    localId = std::move(value);
    _localPath.clear();
    _cacheNameMade = false;
    return *this;
}
Loader::LDInfo& Loader::LDInfo::SetTimeoutSecs(int secs) {
    timeout = secs;
    return *this;
}
Loader::LDInfo& Loader::LDInfo::SetOnComplete(Callback cb) {
    onComplete = std::move(cb);
    return *this;
}
Loader::LDInfo& Loader::LDInfo::SetOnError(Callback cb) {
    onError = std::move(cb);
    return *this;
}
Loader::LDInfo& Loader::LDInfo::SetOnProgress(Callback cb) {
    onProgress = std::move(cb);
    return *this;
}

Loader::LDInfo& Loader::LDInfo::DisableLocalCache() {
    if (lcStatus != LDStatus::Idle) Log::Warning(std::string("Something wrong! invalid lcStatus: ") + LDStatusName(lcStatus));
    localId.clear();
    _localPath.clear();
    // Failed skips the cache check and leaves the web side to run. The empty localId also keeps
    // UpdateProgress() from storing the download.
    lcStatus = LDStatus::Failed;
    return *this;
}

void Loader::LDInfo::Retry() {
    if (wbStatus != LDStatus::Failed) {
        Log::Warning(std::string("Retry() failed - Invalid status: must be LDStatus.Failed! status=") + LDStatusName(wbStatus));
        return;
    }
    // Both sides start over, so the cache is consulted again before the web. Clearing
    // _callbacksDone lets the callbacks report this attempt too.
    lcStatus = LDStatus::Idle;
    wbStatus = LDStatus::Idle;
    webRequest.reset();
    _callbacksDone = false;
    Loader::Load(shared_from_this());
}

const std::string& Loader::LDInfo::localPath() {
    // Worked out on first use and kept until cleared; whoever changes localId has to clear
    // _localPath as well.
    if (localId.empty()) _localPath.clear();
    else if (_localPath.empty()) _localPath = GetLocalPath("data1", localId, 0, true);
    return _localPath;
}

void Loader::LDInfo::CheckLocal() {
    if (lcStatus != LDStatus::Idle) return;
    // Set first so that each early return below leaves the request for the web; only a usable copy
    // changes it to LCExist.
    lcStatus = LDStatus::Failed;
    if (localId.empty()) return;
    // Converted once only: a hashed name contains "~", so a second pass after Retry() would hash
    // it again and miss the stored file.
    if (!_cacheNameMade) {
        localId = CacheFileName(localId, url);
        _localPath.clear();
        _cacheNameMade = true;
    }
    const FileVersionManager* index = Loader::fvManager();
    const FileVersion* entry = index ? index->Find(localId) : nullptr;
    // Without an index entry the version is unknown, so a file that happens to be there is not
    // used.
    if (!entry) return;
    const int v = entry->version;
    const std::string vs = std::to_string(v);
    const std::string& path = localPath();
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) {
        Log::Info("FileIO error v[" + vs + "] with localId <" + localId + "> " + path);
        return;
    }
    const auto length = fs::file_size(path, ec);
    if (ec) {
        Log::Info("FileIO error v[" + vs + "] with localId <" + localId + "> " + path);
        return;
    }
    if (length == 0) {
        Log::Info("Invalid cached v[" + vs + "] with localId <" + localId + "> (length = 0)");
        return;
    }
    // A file cut short or changed since it was written is not served.
    if (entry->size >= 0 && static_cast<std::int64_t>(length) != entry->size) {
        Log::Info("Invalid cached v[" + vs + "] with localId <" + localId + "> (length = " + std::to_string(length) +
                  ", recorded " + std::to_string(entry->size) + ")");
        return;
    }
    // A newer copy satisfies an older request: cached version 5 serves a request for 3 or 5, but
    // not for 6.
    if (v >= version) {
        lcStatus = LDStatus::LCExist;
        Log::Info("A cached v[" + vs + "] with localId <" + localId + "> found!\n" + path + "\n" + std::string(WithoutQuery(url)));
    } else {
        Log::Info("A cached localId <" + localId + "> with older version v[" + vs + "] found!");
    }
}

void Loader::LDInfo::LoadLocal() {
    if (lcStatus != LDStatus::LCExist) return;
    lcStatus = LDStatus::Start;
    std::string bytes;
    // The file can vanish between the check and this read; the request then fails locally instead
    // of ending empty.
    if (!ReadFile(localPath(), bytes)) {
        lcStatus = LDStatus::Failed;
        return;
    }
    // Pictures and sounds are decoded from the file here; a copy that no longer decodes is
    // fetched again rather than served empty.
    CastData(bytes);
    lcStatus = loadedData ? LDStatus::Success : LDStatus::Failed;
}

void Loader::LDInfo::LoadWeb() {
    if (!willCheckWeb()) return;
    wbStatus = LDStatus::Start;
    Loader* loader = Loader::api();
    if (!loader) return;  // no request: the next check fails this side
    bopper::WebRequest request = bopper::WebRequest::Get(url);
    // Seconds become milliseconds, so a timeout of 30 gives 30000.
    request.timeoutMs = local_willLoadUsingFileIO() ? static_cast<long>(timeout) * 1000 : 0;
    // The web callbacks hold this state themselves and only record into it; UpdateProgress() acts
    // on it in the loader's step. Retry() drops it and a new one is made, so a late answer to an
    // old attempt cannot reach the new one.
    auto state = std::make_shared<WebState>();
    webRequest = state;
    _webHandle = loader->GetEngine().GetWeb().Send(
        std::move(request), [state](const bopper::WebResponse& response) { state->response = response; },
        [state](const bopper::WebProgress& progress) { state->progress = progress; });
}

void Loader::LDInfo::UpdateProgress() {
    if (lcStatus == LDStatus::Start) {
        // Cached files are read in the step that starts them; nothing is left running.
        lcStatus = LDStatus::Failed;
        return;
    }
    if (wbStatus != LDStatus::Start) return;
    // LoadWeb() leaves no state behind when there was no loader to send with.
    if (!webRequest) {
        wbStatus = LDStatus::Failed;
        return;
    }
    if (!webRequest->response) {
        CalculateProgress();
        if (onProgress) onProgress(*this);
        return;
    }
    bopper::WebResponse& response = *webRequest->response;
    if (!response.IsSuccess()) {
        wbStatus = LDStatus::Failed;
        errorMessage = response.error;
        return;
    }
    wbStatus = LDStatus::Success;
    CastData(response.body);
    if (!localId.empty()) {
        const std::string& path = localPath();
        // The body is stored as received, not decoded, so LoadLocal() can pass the same bytes
        // through CastData(). The index entry follows only after the file is in place, with the
        // length that CheckLocal() later compares.
        if (!path.empty() && WriteFile(path, response.body)) {
            if (FileVersionManager* index = Loader::fvManager())
                index->Write(localId, version, static_cast<std::int64_t>(response.body.size()));
        } else {
            Log::Warning("[Loader] | UpdateProgress | could not write the cache file " + path);
        }
    }
    // Comes last because `response` refers into this state.
    webRequest.reset();
}

void Loader::LDInfo::CastData(std::string_view bytes) {
    std::string why;
    // Text and Bytes are copied and cannot fail to decode. A picture or sound that does not decode
    // leaves the switch and ends with loadedData empty, which LoadLocal() reads as failure.
    switch (dataType) {
        case LDDataType::Text: loadedData = std::make_shared<std::string>(bytes); return;
        case LDDataType::Bytes: loadedData = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end()); return;
        case LDDataType::Texture:
            if (auto image = bopper::WebImage::Decode(bytes, why)) {
                loadedData = std::make_shared<bopper::WebImage>(std::move(*image));
                return;
            }
            break;
        case LDDataType::AudioClip:
            if (auto clip = bopper::AudioClip::Decode(id, bytes, why)) {
                loadedData = std::move(clip);
                return;
            }
            break;
    }
    loadedData.reset();
    Log::Warning("[Loader] | CastData | " + std::string(LDDataTypeName(dataType)) + " <" + id + ">: " + why);
}

float Loader::LDInfo::CalculateProgress() {
    // The order matters, as finished states are settled before running ones. A half-done download
    // gives 0.5 * WEB_WEIGHT + LOCAL_WEIGHT. The last branch returns 0 without changing the stored
    // progress.
    if (isSuccess()) progress = 1;
    else if (wbStatus == LDStatus::Failed) progress = 0;
    else if (lcStatus == LDStatus::Start) progress = 0;  // cached files load within one step
    else if (wbStatus == LDStatus::Start) progress = (webRequest ? webRequest->progress.DownloadFraction() : 0) * WEB_WEIGHT + LOCAL_WEIGHT;
    else return 0;
    return progress;
}

void Loader::LDInfo::TriggerCallbacks() {
    if (_callbacksDone) return;
    // Set before the callbacks run, so that a Retry() made inside one can clear it and have the
    // flag stay cleared.
    _callbacksDone = true;
    if (isSuccess()) {
        progress = 1;
        if (onComplete) onComplete(*this);
    } else {
        progress = 0;
        if (onError) onError(*this);
    }
}

// ---- LDGroup ----

Loader::LDGroup& Loader::LDGroup::Add(std::shared_ptr<LDInfo> item) {
    const bool placeholder = !item;
    // A null item still takes a place in the list, so the group's count matches the calls made to
    // Add().
    if (placeholder) {
        item = std::make_shared<LDInfo>();
        item->lcStatus = LDStatus::Failed;
        item->wbStatus = LDStatus::Failed;
    }
    // Weak, because the group owns its items and a strong reference in their callbacks would form
    // a cycle. The group itself must be held by a shared_ptr, as CreateGroup() does.
    std::weak_ptr<LDGroup> self = weak_from_this();
    LDInfo::Callback update = [self](LDInfo& info) {
        if (auto group = self.lock()) group->OnItemUpdate(info);
    };
    // These replace whatever callbacks the item had before it was added.
    item->onComplete = update;
    item->onError = update;
    item->onProgress = update;
    list.push_back(item);
    // A failed entry never reports by itself; a group of nothing else still completes.
    if (placeholder) OnItemUpdate(*item);
    return *this;
}

Loader::LDGroup& Loader::LDGroup::AddOf(LDDataType type, const std::string& url, int version, std::optional<std::string> localId) {
    auto info = Loader::LoadOf(type, url, {}, {}, 0);
    if (info) {
        // Still in time, since LoadOf() has only queued the request. A refused address stays null
        // and is added as a placeholder.
        info->version = version;
        if (localId) info->SetLocalCacheId(std::move(*localId));
    }
    return Add(std::move(info));
}

void Loader::LDGroup::OnItemUpdate(LDInfo& /*info*/) {
    // Many item reports before the next check lead to a single recount.
    if (_needRefresh) return;
    _needRefresh = true;
    // Made once: a group in progress asks for a check every frame, and that must not allocate.
    if (!_check) {
        // The group stores this call itself, so a strong reference here would keep it alive for
        // good.
        std::weak_ptr<LDGroup> self = weak_from_this();
        _check = Delegate<void()>::FromCallable(this, &kCheckKey, [self] {
            if (auto group = self.lock()) group->CheckProgress();
        });
    }
    Loader::CallNextFrame(_check);
}

void Loader::LDGroup::CheckProgress() {
    // Cleared first, so that a report caused by the completion callback below can schedule another
    // check.
    _needRefresh = false;
    nLoading = nSuccess = nFailed = 0;
    float sum = 0;
    for (const auto& item : list) {
        if (item->isSuccess()) ++nSuccess;
        else if (item->isFailed()) ++nFailed;
        else if (item->isLoading()) ++nLoading;
        sum += item->progress;
    }
    // The plain mean over all items: progress of 1, 0.5 and 0 gives 0.5.
    progress = list.empty() ? 0 : sum / static_cast<float>(list.size());
    if (nSuccess + nFailed == static_cast<int>(list.size()) && onComplete) {
        // Moved out before the call so that it fires once. The callback may install a new
        // onComplete, for example before Retry(), without having it wiped afterwards.
        Callback done = std::move(onComplete);
        onComplete = nullptr;
        done(*this);
    }
}

void Loader::LDGroup::Retry() {
    // Items that did not fail on the web side keep their state and data; the others are queued
    // again.
    for (const auto& item : list)
        if (item->wbStatus == LDStatus::Failed) item->Retry();
}

}  // namespace com::vellum
