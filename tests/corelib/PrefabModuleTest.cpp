// Prefab modules made from real template files by the real template loader: the logic attached
// once with its fields filled from the slots, typed configuration, element slots, localisation
// keys and the texts handed to the localisation hook while the module is active.
#include "corelib/PrefabLoader.h"
#include "corelib/PrefabModule.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace com::vellum {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;
using bopper::SceneObject;
using bopper::Text;

// A logic that shows one text record and redraws on a change of language.
class ShopLogic : public bopper::Component,
                  public IPrefabModuleLogic,
                  public IPrefabModuleLocalize,
                  public IPrefabModuleDataLogic<std::string> {
public:
    // Stays null until Init() runs, which for a module without autoInit is not part of attaching.
    PrefabModule* module = nullptr;
    int inits = 0;
    int localizeChanges = 0;
    // Empty until a callback is handed over, so SetData() has to test it before the call.
    std::function<void(const std::any&)> onChange;
    std::string data;

    // This and the other pointers below refer to objects inside the loaded template and are not
    // owned. They are filled through the fields registered in RegisterType().
    Text* _title = nullptr;
    SceneObject* _panel = nullptr;
    std::vector<Text*> _rows;
    std::string _caption;  // a field no slot can fill
    SceneObject* _empty = nullptr;

    void Init(PrefabModule* m, const std::any&) override {
        module = m;
        ++inits;
    }
    void SetDataChangeCallback(std::function<void(const std::any&)> callback) override { onChange = std::move(callback); }
    void OnLocalizeChange() override { ++localizeChanges; }
    std::string GetData() override { return data; }
    void SetData(const std::string& d) override {
        // The value is stored before the callback runs, so a callback that calls GetData() sees
        // the new one. The any holds a std::string, and a receiver has to cast to exactly that
        // type.
        data = d;
        if (onChange) onChange(std::any(d));
    }

    // The names given here are what slot ids are matched against: the slot "_title" fills the
    // field registered as "_title". A slot such as "unused" that matches no field stays reachable
    // only by its id.
    static void RegisterType() {
        bopper::reflect::ComponentFactory::Register<ShopLogic>(
            "ShopLogic", {bopper::reflect::Field("_title", &ShopLogic::_title),
                          bopper::reflect::Field("_panel", &ShopLogic::_panel),
                          bopper::reflect::Field("_rows", &ShopLogic::_rows),
                          bopper::reflect::Field("_caption", &ShopLogic::_caption),
                          bopper::reflect::Field("_empty", &ShopLogic::_empty)});
    }
};

// A registered component that is no module logic.
class Decoration : public bopper::Component {};

// Records what the modules hand it.
class RecordingHook : public PrefabModuleLocalizeHook {
public:
    // Keyed by component, so a second watch of the same text replaces the entry instead of adding
    // one.
    std::map<bopper::Component*, std::string> watched;
    int stops = 0;
    void StartWatch(bopper::Component& c, std::string_view id) override { watched[&c] = std::string(id); }
    void StopWatch(bopper::Component& c) override {
        watched.erase(&c);
        // Counted even if the component was never watched. The erase leaves no trace in that case,
        // and the test needs to see such calls.
        ++stops;
    }
};

// The shop module: a panel with a title and two rows, its logic, configuration and texts.
constexpr const char* kShop = R"({
  "name": "Shop",
  "components": [{"type": "PrefabModule", "fields": {
    "script": {"autoAttach": true, "autoRef": true, "autoInit": true, "classType": " ShopLogic "},
    "config": [
      {"key": "columns", "value": "3", "type": 2},
      {"key": "speed", "value": "1.5", "type": 1},
      {"key": "sale", "value": "false", "type": 0},
      {"key": "hidden", "value": "", "type": 0},
      {"key": "title", "value": "Shop", "type": 3},
      {"key": "broken", "value": "1.5.2", "type": 1},
      {"key": "huge", "value": "99999999999", "type": 2},
      {"key": "columns", "value": "9", "type": 2}
    ],
    "localize": [
      {"locId": "ID_PREFAB_SHOP_TITLE", "target": "Panel/Title"},
      {"locId": "", "target": "Panel/Row1"}
    ],
    "lstElement": [
      {"id": "_title", "componentType": "Text", "component": ["Panel/Title"]},
      {"id": "_panel", "component": ["Panel"]},
      {"id": "_rows", "componentType": "Text", "component": ["Panel/Row1", "Panel/Row2"]},
      {"id": "_caption", "component": ["Panel"]},
      {"id": "_empty", "component": []},
      {"id": "unused", "component": ["Panel"]}
    ]
  }}],
  "children": [{"name": "Panel", "children": [
    {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Shop"}}]},
    {"name": "Row1", "components": [{"type": "Text"}]},
    {"name": "Row2", "components": [{"type": "Text"}]}
  ]}]
})";

class PrefabModuleTest : public ::testing::Test {
protected:
    // The types are registered before any test loads a template, because templates name their
    // components by these strings. Decoration is registered so that it can be found by name and
    // then be turned down as a logic.
    PrefabModuleTest() {
        bopper::reflect::ComponentFactory::Register<Text>("Text", {bopper::reflect::Field("text", &Text::text)});
        bopper::reflect::ComponentFactory::Register<Decoration>("Decoration");
        ShopLogic::RegisterType();
        PrefabModule::RegisterType();
        PrefabLoader::RegisterType();
        resources.AddRoot(folder.Path());
        Write("UI/Shop.json", kShop);
    }
    // The hook is static, but the object it points to lives in a test body and is gone by now.
    // This runs before the members are destroyed, so modules still held by the engine don't call a
    // dead hook when they go.
    ~PrefabModuleTest() override { PrefabModule::localizeHook = nullptr; }

    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = folder.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Without a parent the module becomes a root object of the active scene. The id is the path
    // below the resource root without ".json".
    PrefabModule* Load(std::string_view id, SceneObject* parent = nullptr) {
        return PrefabModule::Load(id, parent, PrefabModule::Source{templates, engine.GetSceneManager(), assets});
    }
    // A module whose script names `classType` and attaches nothing by itself.
    void WriteModule(const std::string& path, const std::string& classType) {
        // Leaving out autoAttach and autoInit means both are off, so a test sees exactly what its
        // own AttachLogic() call does.
        Write(path + ".json", R"({"components": [{"type": "PrefabModule", "fields": {"script": {"autoRef": true, "classType": ")" +
                        classType + R"("}}}]})");
    }

    LogCapture log;
    bopper::TemporaryFolder folder{"prefab-test"};
    bopper::Resources resources;
    bopper::Templates templates{resources};
    bopper::AssetStore assets;
    // Declared last and therefore destroyed first, while the templates, resources and assets that
    // its modules were made from still exist.
    bopper::Engine engine;
};

TEST_F(PrefabModuleTest, ALoadedModuleAttachesItsLogicOnceWithItsFieldsFilledFromTheSlots) {
    SceneObject& parent = engine.GetSceneManager().CreateObject("Canvas");
    PrefabModule* shop = Load("UI/Shop", &parent);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetSceneObject().Parent(), &parent);
    // autoAttach has done its work by the time Load() returns. The class name in the template has
    // a space on either side, so it must be trimmed before the lookup.
    EXPECT_TRUE(shop->logicAttached);

    // The logic exists already, so this call only finds it and gives it its type. The single
    // Init() checked below is the one from loading.
    auto* logic = shop->AttachLogic<ShopLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->module, shop);
    EXPECT_EQ(logic->inits, 1);
    SceneObject* panel = shop->GetSceneObject().FindChild("Panel");
    EXPECT_EQ(logic->_panel, panel);
    // The slot for _title names the componentType Text, so the field gets that component. The slot
    // for _panel names none and gives the object itself.
    EXPECT_EQ(logic->_title, panel->FindChild("Title")->GetComponent<Text>());
    ASSERT_EQ(logic->_rows.size(), 2u);
    // A slot with several components fills a vector field in the order the template lists them.
    EXPECT_EQ(logic->_rows[1], panel->FindChild("Row2")->GetComponent<Text>());

    // A second attach gives the same logic and adds no component.
    EXPECT_EQ(shop->AttachLogic(), logic);
    EXPECT_EQ(shop->GetSceneObject().GetComponents<ShopLogic>().size(), 1u);
    EXPECT_EQ(logic->inits, 1);

    // Slots that cannot fill their field are reported, the others are not held up by them.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Not yet supported: "));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, " --> _caption"));
    EXPECT_EQ(logic->_caption, "");
    // The empty slot leaves the field at its initial null and is reported, while the slots around
    // it are still filled.
    EXPECT_EQ(logic->_empty, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefabModule:: Shop with elementId: _empty should not be empty []"));
}

TEST_F(PrefabModuleTest, TheLogicsDataGoesThroughTheModuleAndReportsItsChanges) {
    PrefabModule* shop = Load("UI/Shop");
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> changes;
    // The logic is attached already; the callback reaches it only through a fresh attach, so
    // give it directly as a caller of the existing logic would.
    shop->AttachLogic<ShopLogic>()->SetDataChangeCallback(
        [&](const std::any& d) { changes.push_back(std::any_cast<std::string>(d)); });
    // The module passes the value on to the logic's SetData(), which stores it and runs the
    // callback. That is why one call shows up both in GetLogicData() and in the list of changes.
    EXPECT_TRUE(shop->SetLogicData<std::string>("sword"));
    EXPECT_EQ(shop->GetLogicData<std::string>(), "sword");
    EXPECT_EQ(changes, std::vector<std::string>{"sword"});
    // A logic for another data type is a conversion failure: nothing, with a warning.
    EXPECT_EQ(shop->GetLogicT<int>(), nullptr);
    // The data type has to be the one the logic was written for. ShopLogic handles std::string, so
    // int finds no matching interface and the stored "sword" stays untouched.
    EXPECT_FALSE(shop->SetLogicData<int>(3));
    EXPECT_EQ(shop->GetLogicData<int>(), std::nullopt);
}

TEST_F(PrefabModuleTest, AttachingByHandPassesTheCallbackAndAnUnknownOrWrongClassAttachesNothing) {
    WriteModule("UI/Manual", "ShopLogic");
    WriteModule("UI/Unknown", "NoSuchLogic");
    WriteModule("UI/Wrong", "Decoration");

    PrefabModule* manual = Load("UI/Manual");
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->logicAttached);
    int calls = 0;
    // Nothing is attached yet, so this call creates the logic and hands it the callback through
    // SetDataChangeCallback(). On a logic that is already attached the callback would not arrive,
    // as the test above points out.
    auto* logic = manual->AttachLogic<ShopLogic>([&](const std::any&) { ++calls; });
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->inits, 0);  // no autoInit
    // The value goes straight to the logic, past the module, and the callback still runs because
    // the logic itself holds it.
    logic->SetData("x");
    EXPECT_EQ(calls, 1);

    PrefabModule* unknown = Load("UI/Unknown");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->AttachLogic(), nullptr);
    // The flag stays false after a failed attach, so it can be relied on to mean that a logic is
    // there.
    EXPECT_FALSE(unknown->logicAttached);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefabModuleScript:: no logic class named 'NoSuchLogic'"));

    PrefabModule* wrong = Load("UI/Wrong");
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->AttachLogic(), nullptr);
    // The class exists and is a component, but no module logic. Being refused must not leave an
    // instance of it behind on the object.
    EXPECT_EQ(wrong->GetSceneObject().GetComponent<Decoration>(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'Decoration' is not a prefab module logic"));
}

TEST_F(PrefabModuleTest, ALogicWhoseReferenceWasLostIsFoundAgainOnItsObject) {
    PrefabModule* shop = Load("UI/Shop");
    ASSERT_NE(shop, nullptr);
    ShopLogic* logic = shop->AttachLogic<ShopLogic>();
    // A copy of the module's data, as a stored module with its flag set would be.
    SceneObject& other = engine.GetSceneManager().CreateObject("Other");
    // The object stays inactive while its parts are put together, so that the module doesn't
    // become active before its script and flag are set.
    other.SetActive(false);
    PrefabModule& copy = other.AddComponent<PrefabModule>();
    copy.script = shop->script;
    // The flag says a logic is attached, but this module never attached one and holds no reference
    // to it. AttachLogic() has to look on the object instead of trusting the flag or adding a
    // second component.
    copy.logicAttached = true;
    ShopLogic& existing = other.AddComponent<ShopLogic>();
    other.SetActive(true);
    EXPECT_EQ(copy.AttachLogic(), &existing);
    EXPECT_EQ(other.GetComponents<ShopLogic>().size(), 1u);
    EXPECT_NE(logic, &existing);
}

TEST_F(PrefabModuleTest, LoadRefusesEmptyIdsMissingTemplatesAndTemplatesWithoutAModule) {
    Write("UI/Plain.json", R"({"components": [{"type": "Text"}]})");
    // Counting the root objects before and after shows whether a refused load leaves something in
    // the scene. "UI/Plain" matters most here: its template is valid and lacks only the module.
    const std::size_t before = engine.GetSceneManager().ActiveScene().RootObjects().size();
    EXPECT_EQ(Load(""), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefabModule:: Id shouldn't be null or empty!"));
    EXPECT_EQ(Load("UI/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefab module not found: UI/Missing"));
    EXPECT_EQ(Load("UI/Plain"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefab module not found: UI/Plain"));
    EXPECT_EQ(engine.GetSceneManager().ActiveScene().RootObjects().size(), before);
}

TEST_F(PrefabModuleTest, ABrokenConfigurationOrSlotIsAnErrorOfTheTemplateAndMakesNothing) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    // Each case breaks one rule: a type must be a number, the configuration must be a list, field
    // names are case-sensitive, targets and component types must exist, and the named component
    // must be on the object. The expected text is the path to the faulty spot, with its index.
    const Case cases[] = {
        {R"("config": [{"key": "a", "value": "1", "type": "Float"}])", "config[0].type"},
        {R"("config": {"a": 1})", "config"},
        {R"("script": {"classType": "ShopLogic", "autoattach": true})", "script.autoattach"},
        {R"("localize": [{"locId": "ID_X", "target": "Nowhere"}])", "localize[0].target"},
        {R"("localize": [{"locId": "ID_X", "target": ""}])", "localize[0].target"},
        {R"("lstElement": [{"id": "a", "componentType": "Txet", "component": [""]}])", "lstElement[0].componentType"},
        {R"("lstElement": [{"id": "a", "componentType": "Text", "component": [""]}])", "lstElement[0].component[0]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A path of its own for each case, so that no case can be given a template loaded for an
        // earlier one.
        const std::string path = "UI/Broken" + std::to_string(n++);
        Write(path + ".json", std::string(R"({"components": [{"type": "PrefabModule", "fields": {)") + c.fields + "}}]}");
        log.Clear();
        EXPECT_EQ(Load(path), nullptr);
        // The lambda gathers the whole log for the failure message. GoogleTest evaluates what is
        // streamed only when the check fails, so a passing case doesn't pay for it.
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, std::string(".fields.") + c.problem)) << [&] {
            std::string all;
            for (const auto& l : log.Lines()) all += l.message + "\n";
            return all;
        }();
    }
}

TEST_F(PrefabModuleTest, TheConfigurationIsTypedByEachEntrysOwnTypeOnly) {
    PrefabModule* shop = Load("UI/Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetConfig<std::int32_t>("columns", 0), 3);  // the first of a repeated key
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "config key 'columns' is repeated"));
    EXPECT_FLOAT_EQ(shop->GetConfig<float>("speed", 0.0f), 1.5f);
    // The entry is found, but its type is Float and the request is for an integer, so the given
    // default of 5 comes back. The value is not rounded or cut to 1.
    EXPECT_EQ(shop->GetConfig<std::int32_t>("speed", 5), 5);  // a float is no int
    EXPECT_TRUE(shop->GetConfig<bool>("sale", false));       // any text is true
    EXPECT_FALSE(shop->GetConfig<bool>("hidden", true));
    EXPECT_EQ(shop->GetConfig<std::string>("title", ""), "Shop");
    // The default of 7 is for keys that are absent or of another type. Here the type matches and
    // only the text "1.5.2" can't be read, which gives 0. The same holds for "huge", which doesn't
    // fit into 32 bits.
    EXPECT_FLOAT_EQ(shop->GetConfig<float>("broken", 7.0f), 0.0f);
    EXPECT_EQ(shop->GetConfig<std::int32_t>("huge", 7), 0);
    EXPECT_EQ(shop->GetConfig<std::int32_t>("absent", 7), 7);
    // The template lists eight entries, and "columns" appears twice, which leaves seven keys.
    EXPECT_EQ(shop->GetConfig().size(), 7u);
}

TEST(PrefabModuleConfigKV, ReadsNumbersInOneFormatAndWarnsOfAnUnknownType) {
    LogCapture log;
    const PrefabModule::ConfigKV cases[] = {
        {"a", "1,000.5", ConfigKType::Float}, {"b", " -2 ", ConfigKType::Integer}, {"c", "2.5", ConfigKType::Integer},
        {"d", "1,5", ConfigKType::Float},
    };
    EXPECT_FLOAT_EQ(std::any_cast<float>(cases[0].GetData()), 1000.5f);
    EXPECT_EQ(std::any_cast<std::int32_t>(cases[1].GetData()), -2);
    // "2.5" is not cut to 2: text that is no whole number reads as 0. White space around a number,
    // as in the line above, does no harm.
    EXPECT_EQ(std::any_cast<std::int32_t>(cases[2].GetData()), 0);
    // A comma is a thousands separator, never a decimal point, whatever the device's language.
    EXPECT_FLOAT_EQ(std::any_cast<float>(cases[3].GetData()), 15.0f);
    // The cast makes a value outside the known types, as a number in a template could. GetData()
    // answers with an empty any, so callers have to test has_value() before casting.
    const PrefabModule::ConfigKV odd{"e", "1", static_cast<ConfigKType>(7)};
    EXPECT_FALSE(odd.GetData().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unsupported data type: 7"));
}

TEST_F(PrefabModuleTest, ElementsAreReachedByIdWithTheirTypesChecked) {
    PrefabModule* shop = Load("UI/Shop");
    ASSERT_NE(shop, nullptr);
    SceneObject* panel = shop->GetSceneObject().FindChild("Panel");
    EXPECT_EQ(shop->GetElementT<SceneObject>("_panel"), panel);
    // A slot that holds an object can also be asked for its transform, since every object has one.
    EXPECT_EQ(shop->GetElementT<bopper::Transform>("_panel"), &panel->GetTransform());
    EXPECT_EQ(shop->GetElementT<Text>("_title"), panel->FindChild("Title")->GetComponent<Text>());

    log.Clear();
    EXPECT_EQ(shop->GetElementT<Text>("nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shop : elementId nope not found!"));
    // The slot holds the object itself. The Text components on its children are not searched, so
    // this is a failed cast and is logged as an error, while an unknown id is only a warning.
    EXPECT_EQ(shop->GetElementT<Text>("_panel"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Can't Cast _ Element Name _panel from type SceneObject to "));
    EXPECT_EQ(shop->GetElementT<ShopLogic>("_title"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Can't Cast _ Element Name _title from type Text to "));
    log.Clear();
    // The false turns off the warning for an id that isn't there, for callers to whom a missing
    // element is normal.
    EXPECT_EQ(shop->GetElementT<Text>("nope", false), nullptr);
    EXPECT_EQ(shop->GetElementT<Text>("_empty", true), nullptr);  // an empty slot gives nothing
    EXPECT_TRUE(log.Lines().empty());

    Text* title = nullptr;
    SceneObject* panelOut = nullptr;
    // The arguments come in pairs, each pointer followed by the id of the slot that fills it.
    shop->GetElements(title, "_title", panelOut, "_panel");
    EXPECT_EQ(title, shop->GetElementT<Text>("_title"));
    EXPECT_EQ(panelOut, panel);

    // A destroyed element reads as missing, and CleanUp drops it.
    engine.GetSceneManager().DestroyImmediate(*panel->FindChild("Row1"));
    std::vector<Text*> rows = shop->GetElementsT<Text>("_rows");
    // The destroyed row keeps its place as null, so the other rows keep their indices. Callers
    // have to check each element.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[1], panel->FindChild("Row2")->GetComponent<Text>());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shop with elementId _rows has null element at index: 0"));
    EXPECT_TRUE(shop->GetElementsT<Text>("_empty").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Shop with elementId: _empty should not be empty []"));

    // Index 2 is the slot "_rows". After the duplicate is added it holds the destroyed Row1 and
    // Row2 twice; CleanUp() drops both the dead entry and the repeat, which leaves one.
    ElementInfo& slot = shop->lstElement[2];
    slot.component.push_back(slot.component.back());
    slot.CleanUp();
    ASSERT_EQ(slot.component.size(), 1u);
    EXPECT_EQ(slot.component[0].Component(), rows[1]);
}

TEST_F(PrefabModuleTest, AnActiveModulesTextsAreWatchedAndItsLogicHearsEachLanguageChangeOnce) {
    RecordingHook hook;
    // The hook is set before loading, because the module hands over its texts when it becomes
    // active, and that happens during Load().
    PrefabModule::localizeHook = &hook;
    PrefabModule* shop = Load("UI/Shop");
    ASSERT_NE(shop, nullptr);
    auto* logic = shop->AttachLogic<ShopLogic>();
    SceneObject* panel = shop->GetSceneObject().FindChild("Panel");
    Text* title = panel->FindChild("Title")->GetComponent<Text>();
    ASSERT_EQ(hook.watched.size(), 1u);  // a text without a key is not handed over
    EXPECT_EQ(hook.watched[title], "ID_PREFAB_SHOP_TITLE");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the text Row1 has no locId"));
    // This call comes from attaching, before any change of language, so a logic can draw its texts
    // for the first time in the same method.
    EXPECT_EQ(logic->localizeChanges, 1);  // once when attached

    hook.onLocalizeChange.Invoke();
    EXPECT_EQ(logic->localizeChanges, 2);
    // One listener for the module, although it has two texts: the texts go through StartWatch()
    // and only the logic's call hangs on this event.
    EXPECT_EQ(hook.onLocalizeChange.Count(), 1u);

    shop->GetSceneObject().SetActive(false);
    EXPECT_TRUE(hook.watched.empty());
    hook.onLocalizeChange.Invoke();
    // An inactive module has left the event, so the language change above passes it by. Its logic
    // isn't told about it later either: the count reaches 3 only through the next change.
    EXPECT_EQ(logic->localizeChanges, 2);

    shop->GetSceneObject().SetActive(true);
    EXPECT_EQ(hook.watched[title], "ID_PREFAB_SHOP_TITLE");
    hook.onLocalizeChange.Invoke();
    EXPECT_EQ(logic->localizeChanges, 3);
    // Coming back must add exactly one listener. If switching off had not removed the old one, the
    // count would be 2 and the logic would redraw twice for each change.
    EXPECT_EQ(hook.onLocalizeChange.Count(), 1u);

    // A destroyed module's logic is not called again.
    engine.GetSceneManager().DestroyImmediate(shop->GetSceneObject());
    EXPECT_EQ(hook.onLocalizeChange.Count(), 0u);
    // Every text with a target is withdrawn, keyed or not: twice for two texts.
    EXPECT_EQ(hook.stops, 4);
}

TEST(PrefabModuleLocInfo, ShouldLocalizedSkipsNumbersPricesAndMultipliers) {
    // An "x" in either case counts as a multiplier only in front of a number, so "x2" is skipped
    // while "x" and "2x" are text. A lone "-" is skipped but a lone "$" is not, so the signs don't
    // all follow one rule.
    const std::pair<const char*, bool> cases[] = {
        {"x2", false}, {"$10", false}, {"+5", false}, {"3.5", false}, {"-", false}, {"  ", false}, {"", false},
        {"X1.5", false}, {"-7", false}, {"1,000", false}, {"Play", true}, {"x", true}, {"$", true}, {"2x", true},
        {" Play again ", true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(PrefabModule::LocInfo::ShouldLocalized(std::string_view(text)), expected);
    }
    // The cast picks the overload that takes a pointer, where null means there is no text to
    // translate.
    EXPECT_FALSE(PrefabModule::LocInfo::ShouldLocalized(static_cast<const std::string*>(nullptr)));
}

TEST(PrefabModuleLocInfo, AutomaticKeysLeaveOutWordsSeenHigherUp) {
    bopper::Engine engine;
    SceneObject& top = engine.GetSceneManager().CreateObject("Shop");
    SceneObject& panel = top.CreateChild("Title-Panel");
    SceneObject& label = panel.CreateChild("Label-Title");
    Text& text = label.AddComponent<Text>();
    PrefabModule::LocInfo info("", &text);
    // Going down, "Shop" gives SHOP and "Title-Panel" gives TITLEPANEL. "Label-Title" gives only
    // LABEL, because the word TITLE was used one level higher.
    EXPECT_EQ(info.GetAutoId(), "ID_PREFAB_SHOP_TITLEPANEL_LABEL");
    // A given object becomes the top of the path, so SHOP is left out here. Without a target there
    // is no path and hence no key, as the next line shows.
    EXPECT_EQ(info.GetAutoId(&panel), "ID_PREFAB_TITLEPANEL_LABEL");
    EXPECT_EQ(PrefabModule::LocInfo().GetAutoId(), std::nullopt);

    std::set<std::string> seen{"ID"};
    // The text is split at "_", "-" and spaces, and each word is compared in upper case. ID is in
    // the set already and drops out. The words that are kept join the set, so the second call with
    // "Play" has nothing left.
    EXPECT_EQ(PrefabModule::LocInfo::Normalize("play_Button-id  now", seen), "PLAYBUTTONNOW");
    EXPECT_EQ(PrefabModule::LocInfo::Normalize("Play", seen), "");
}

TEST(PrefabModuleLocInfo, ScanKeepsKnownTextsAndAppendsAcceptedNewOnes) {
    bopper::Engine engine;
    SceneObject& root = engine.GetSceneManager().CreateObject("Root");
    Text& a = root.CreateChild("A").AddComponent<Text>();
    a.text = "Play";
    Text& b = root.CreateChild("B").AddComponent<Text>();
    SceneObject& c = root.CreateChild("C");
    Text& d = c.CreateChild("D").AddComponent<Text>();
    d.text = "x2";
    // The text of B is empty and would be turned down by the filter used below. It stays in the
    // result because known entries are not filtered again.
    std::vector<PrefabModule::LocInfo> known{PrefabModule::LocInfo("ID_B", &b)};
    auto found = PrefabModule::LocInfo::Scan<Text>(
        root, known, [](Text& t) { return PrefabModule::LocInfo::ShouldLocalized(std::string_view(t.text)); });
    // The known entry for B comes first with its key, then A as a new one without a key. D is
    // reached below C but falls to the filter because of its "x2".
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].target, &b);
    EXPECT_EQ(found[0].locId, "ID_B");
    EXPECT_EQ(found[1].target, &a);
    EXPECT_EQ(found[1].locId, "");
    // Without a list and a filter every text below the root is taken, at any depth: A, B and D.
    EXPECT_EQ(PrefabModule::LocInfo::Scan<Text>(root).size(), 3u);
}

TEST_F(PrefabModuleTest, AModuleWithAnUnknownLogicStillStandsWithItsSlotsAndConfiguration) {
    resources.AddRoot(std::filesystem::path(BOPPER_FIXTURES) / "templates");
    PrefabModule* panel = Load("Modules/Panel");
    // An unknown logic class is only a warning, unlike the broken configurations above, which make
    // the whole load fail. The module is usable without its logic.
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->logicAttached);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PrefabModuleScript:: no logic class named 'NoSuchLogic'"));
    EXPECT_EQ(panel->GetConfig<std::int32_t>("columns", 0), 3);
    // The defaults are chosen to differ from the template's values, so a key that wasn't found
    // would show.
    EXPECT_FALSE(panel->GetConfig<bool>("sale", true));
    std::vector<SceneObject*> rows = panel->GetElementsT<SceneObject>("_rows");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], panel->GetSceneObject().FindChild("Body/Row1"));
    // An entry without an object is kept as null at its place and reported with its index, just
    // like one that was destroyed after loading.
    EXPECT_EQ(rows[2], nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Panel with elementId _rows has null element at index: 2"));
}

TEST_F(PrefabModuleTest, ALoaderMakesItsModuleUnderItselfWhenItStarts) {
    SceneObject& host = engine.GetSceneManager().CreateObject("Host");
    // The host is inactive while the id, templates and assets are set, so the loader can't start
    // before it has what it needs.
    host.SetActive(false);
    auto& loader = host.AddComponent<PrefabLoader>();
    loader.id = "UI/Shop";
    loader.templates = &templates;
    loader.assets = &assets;
    host.SetActive(true);
    // The module is made when the loader starts, which takes a frame after the host becomes
    // active.
    engine.StepFrame();
    ASSERT_NE(loader.view, nullptr);
    EXPECT_EQ(loader.view->GetSceneObject().Parent(), &host);

    SceneObject& bare = engine.GetSceneManager().CreateObject("Bare");
    auto& unset = bare.AddComponent<PrefabLoader>();
    unset.id = "UI/Shop";
    engine.StepFrame();
    // Without templates the loader logs an error that names its object and leaves view null, so
    // code that uses view has to check it.
    EXPECT_EQ(unset.view, nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "PrefabLoader:: Bare has no template loader"));
}

}  // namespace
}  // namespace com::vellum
