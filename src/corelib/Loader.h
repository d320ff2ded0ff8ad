// Loader: downloads text, bytes, pictures and sounds from web addresses and keeps a versioned copy
// of each on the device, so the next request for the same content at the same or a lower version
// is served from the device. One registered component works the queue once per frame, with a
// limit on parallel requests (`maxWebRequest`) and on cached files read per frame
// (`maxFileIOPerFrame`); requests report progress, completion and failure through callbacks, and
// groups tell when a whole set has finished.
//
// Holds (for the program): the version index, the queue, the callbacks waiting for the next step
// and every group made. Per request: both sides' states, the running web request, the result.
// Web requests go through the engine's WebClient (https, or http to loopback only).
//
// A cache id, given or derived from the address, becomes a file name under "data1" that cannot
// leave that folder, and two different addresses never share one: an id that is not a plain file
// name, or an address whose automatic id could be another address's too, gets a short hash of
// what it came from.
#pragma once

#include "corelib/FileVersionManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebImage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::vellum {

enum class LDStatus { Idle = 0, LCExist = 1, Start = 2, Failed = 3, Success = 4 };
const char* LDStatusName(LDStatus status);

// What a request loads: text (std::string), bytes (std::vector<std::uint8_t>), a picture
// (bopper::WebImage, the texture's pixels) or a sound (bopper::AudioClip).
enum class LDDataType { Text, Bytes, Texture, AudioClip };
const char* LDDataTypeName(LDDataType type);

template <class T> struct LDDataTypeOf;
template <> struct LDDataTypeOf<std::string> { static constexpr LDDataType value = LDDataType::Text; };
template <> struct LDDataTypeOf<std::vector<std::uint8_t>> { static constexpr LDDataType value = LDDataType::Bytes; };
template <> struct LDDataTypeOf<bopper::WebImage> { static constexpr LDDataType value = LDDataType::Texture; };
template <> struct LDDataTypeOf<bopper::AudioClip> { static constexpr LDDataType value = LDDataType::AudioClip; };

class Loader : public bopper::Component {
public:
    class LDGroup;

    class LDInfo : public std::enable_shared_from_this<LDInfo> {
    public:
        using Callback = std::function<void(LDInfo&)>;
        static constexpr float LOCAL_WEIGHT = 0.2f;
        static constexpr float WEB_WEIGHT = 0.8f;
        static constexpr const char* LOCAL_AUTOID = "$auto_id";

        // Empty: no caching. After the device side is checked: the cache file's name.
        std::string localId = LOCAL_AUTOID;
        int timeout = 0;  // seconds for text and bytes; 0: no limit
        Callback onComplete, onError, onProgress;
        std::string id;  // GetAutoId(url)
        std::string url;
        LDDataType dataType = LDDataType::Text;
        int version = 0;
        std::shared_ptr<void> loadedData;
        std::string errorMessage;
        LDStatus lcStatus = LDStatus::Idle;
        LDStatus wbStatus = LDStatus::Idle;
        float progress = 0;

        LDInfo& SetLocalCacheId(std::string value);
        LDInfo& SetTimeoutSecs(int secs);
        LDInfo& SetOnComplete(Callback cb);
        LDInfo& SetOnError(Callback cb);
        LDInfo& SetOnProgress(Callback cb);
        LDInfo& DisableLocalCache();
        void Retry();

        template <class T>
        std::shared_ptr<T> GetLoadedData() const {
            return LDDataTypeOf<T>::value == dataType ? std::static_pointer_cast<T>(loadedData) : nullptr;
        }

        bool isFromCache() const { return lcStatus == LDStatus::Success; }
        bool isFromWeb() const { return wbStatus == LDStatus::Success; }
        bool isSuccess() const { return isFromCache() || isFromWeb(); }
        bool isFailed() const { return wbStatus == LDStatus::Failed; }
        bool isDone() const { return lcStatus == LDStatus::Success || wbStatus == LDStatus::Failed || wbStatus == LDStatus::Success; }
        bool isLoading() const { return lcStatus == LDStatus::Start || wbStatus == LDStatus::Start; }
        bool willCheckWeb() const { return lcStatus == LDStatus::Failed && wbStatus == LDStatus::Idle; }
        bool WillLoadLocal() const { return lcStatus == LDStatus::LCExist; }
        bool local_needCheck() const { return lcStatus == LDStatus::Idle && !localId.empty(); }
        bool local_willLoadUsingFileIO() const { return dataType == LDDataType::Text || dataType == LDDataType::Bytes; }
        // Empty without a cache id.
        const std::string& localPath();

        // The steps the loader runs.
        void CheckLocal();
        void LoadLocal();
        void LoadWeb();
        void UpdateProgress();
        // Stores and returns the progress; in a state without one, returns 0 and keeps the stored one.
        float CalculateProgress();
        void TriggerCallbacks();

    private:
        friend class Loader;
        struct WebState {
            std::optional<bopper::WebResponse> response;
            bopper::WebProgress progress;
        };
        void CastData(std::string_view bytes);

        std::string _localPath;
        std::shared_ptr<WebState> webRequest;
        bopper::WebRequestHandle _webHandle;
        bool _callbacksDone = false;
        bool _cacheNameMade = false;
    };

    class LDGroup : public std::enable_shared_from_this<LDGroup> {
    public:
        using Callback = std::function<void(LDGroup&)>;
        std::vector<std::shared_ptr<LDInfo>> list;
        float progress = 0;
        int nLoading = 0, nSuccess = 0, nFailed = 0;
        Callback onComplete;

        LDGroup& Add(std::shared_ptr<LDInfo> item);
        template <class T>
        LDGroup& Add(const std::string& url, int version = 0, std::optional<std::string> localId = std::nullopt) {
            return AddOf(LDDataTypeOf<T>::value, url, version, std::move(localId));
        }
        template <class T>
        LDGroup& Add(const std::vector<std::string>& urls) {
            for (const std::string& url : urls) Add<T>(url, 0, std::nullopt);
            return *this;
        }
        void OnItemUpdate(LDInfo& info);
        void CheckProgress();
        void Retry();
        template <class T>
        std::vector<std::shared_ptr<T>> GetLoadedData() const {
            std::vector<std::shared_ptr<T>> out;
            for (const auto& item : list) out.push_back(item ? item->GetLoadedData<T>() : nullptr);
            return out;
        }
        template <class T>
        std::shared_ptr<T> GetLoadedDataAt(int index) const {
            if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)]) return nullptr;
            return list[static_cast<std::size_t>(index)]->GetLoadedData<T>();
        }

    private:
        LDGroup& AddOf(LDDataType type, const std::string& url, int version, std::optional<std::string> localId);
        bool _needRefresh = false;
        bopper::Delegate<void()> _check;
    };

    // Set by the scene's author.
    bool dontDestroyOnLoad = false;
    int maxWebRequest = 4;
    int maxFileIOPerFrame = 10;
    int nRequesting = 0;

    template <class T>
    static std::shared_ptr<LDInfo> Load(std::string url, LDInfo::Callback onComplete = {}, LDInfo::Callback onError = {}, int version = 0) {
        return LoadOf(LDDataTypeOf<T>::value, std::move(url), std::move(onComplete), std::move(onError), version);
    }
    static std::shared_ptr<LDInfo> LoadOf(LDDataType type, std::string url, LDInfo::Callback onComplete, LDInfo::Callback onError, int version);
    static void Load(std::shared_ptr<LDInfo> info);
    static std::shared_ptr<LDGroup> CreateGroup(LDGroup::Callback onComplete = {});
    template <class T>
    static std::shared_ptr<LDGroup> CreateGroup(const std::vector<std::string>& urls, LDGroup::Callback onComplete = {}) {
        auto group = CreateGroup(std::move(onComplete));
        group->Add<T>(urls);
        return group;
    }
    static std::string GetAutoId(std::string_view url);
    // The cache file name for a request: its given id, or the automatic id of `url` when the id
    // is "$auto_id". A name that is already safe and unambiguous is kept as it is.
    static std::string CacheFileName(std::string_view localId, std::string_view url);
    static std::string GetLocalPath(std::string_view path, std::string_view fileName, int version, bool createDir);
    // Runs `action` at the start of the next step; the same listener waiting already runs once.
    static void CallNextFrame(bopper::Delegate<void()> action);

    static FileVersionManager* fvManager();
    static const std::vector<std::shared_ptr<LDGroup>>& allGroups();
    static Loader* api();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckStatuses();
    void StartLoads();
    int _framesStarted = 0;
    bool _duplicate = false;
    std::vector<std::shared_ptr<LDInfo>> _working;
    std::vector<bopper::Delegate<void()>> _runningCalls;
};

}  // namespace com::vellum
