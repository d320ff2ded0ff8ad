// Fuzz target: the stored user profile as a damaged disk or another program may leave it. The
// input is stored under "USER_DATA_PREF" and the user data service is started on it: a record
// that reads is written back unchanged in form; one that does not is kept aside as it was and the
// service starts from defaults. Either way the service then takes the usual changes and saves.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "framework/UserDataServiceBase.h"

#include <string>

namespace bopper::fuzz {
namespace {

using namespace GFramework::GameData;
using GFramework::Utils::StorageDataBase;

class ProfileService : public UserDataServiceBase<ProfileService, UserDataBase> {};

}  // namespace

int FuzzUserData(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::filesystem::path folder = ScratchFolder() / "user_data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) return 0;

    const std::string text(TextOf(data, size));
    const std::unique_ptr<Settings> settings = Settings::Open(folder);
    settings->SetString(ProfileService::USER_DATA_PREF, text);
    StorageDataBase::Bind(settings.get());
    {
        HeadlessPlatform platform;
        Engine engine{platform};
        auto& service = engine.GetSceneManager().CreateObject("UserData").AddComponent<ProfileService>();
        service.StartRoutine(service.Init());
        engine.StepFrame();
        BOPPER_FUZZ_CHECK(service.IsInited() && service.UserData() != nullptr);

        if (service.IsNewUser()) {
            // Not readable: kept aside whole, and the service runs on defaults.
            BOPPER_FUZZ_CHECK(settings->GetString(StorageDataBase::CorruptName(ProfileService::USER_DATA_PREF)) == text);
            BOPPER_FUZZ_CHECK(service.UserData()->Diamond() == 0);
        } else {
            // Readable: what is written back reads back the same.
            const nlohmann::json once = bopper::reflect::ToJson(*service.UserData());
            service.SetDirty();
            service.Save();
            const auto again = StorageDataBase::Load<UserDataBase>(ProfileService::USER_DATA_PREF);
            BOPPER_FUZZ_CHECK(again && bopper::reflect::ToJson(*again) == once);
        }

        const int before = service.UserData()->Diamond();
        BOPPER_FUZZ_CHECK(!service.UseDiamond(-1));
        service.AddDiamond(-1);
        BOPPER_FUZZ_CHECK(service.UserData()->Diamond() == before);
        service.AddDiamond(1);
        (void)service.UseDiamond(1);
        BOPPER_FUZZ_CHECK(service.UserData()->Diamond() >= 0 || before < 0);
        service.AddItem(1, "fuzz");
        service.AddEquipment(1, "fuzz");
        service.UpdateSongPlayed("fuzz", 3);
        service.CompleteLevel("fuzz");
        service.NextLevel();
        (void)service.GetInventory({0, 1, 2});
        (void)service.CountSongPlayedWithStar(1);
        service.Save();
        BOPPER_FUZZ_CHECK(!service.IsDirty());
    }
    StorageDataBase::Bind(nullptr);
    return 0;
}

}  // namespace bopper::fuzz
