// ABTestModel: the state's parse and the stored members.
#include "framework/ABTestModel.h"

#include "engine/log/Log.h"

namespace GFramework::ABTest {

// Turns the state text into an enum value on request and lists the members that take part in
// storage. NONE also means "not parsed yet" in the cache, so the text "NONE" is compared again on
// each call, while another result sticks even if the text changes later.
ABTestState ABTestModel::GetState() const {
    if (_state != ABTestState::NONE) return _state;
    if (state == "RUN") _state = ABTestState::RUN;
    else if (state == "FOCUS") _state = ABTestState::FOCUS;
    else if (state == "STOP") _state = ABTestState::STOP;
    else if (state == "NONE") return ABTestState::NONE;  // a test neither running nor forced
    else {
        bopper::Log::Warning(state + " undefined");
        // Caching STOP limits the warning to one per object.
        _state = ABTestState::STOP;
    }
    return _state;
}

const bopper::reflect::ClassInfo<ABTestModel>& ABTestModel::Reflection() {
    using bopper::reflect::Field;
    using M = ABTestModel;
    // The cached _state has no entry, so a model read into a fresh object parses its text anew.
    static const bopper::reflect::ClassInfo<M> info{
        Field("abName", &M::abName),           Field("listOptName", &M::listOptName), Field("listOptData", &M::listOptData),
        Field("percentOpt", &M::percentOpt),   Field("percentUser", &M::percentUser), Field("state", &M::state),
        Field("focusOpIdx", &M::focusOpIdx)};
    return info;
}

}  // namespace GFramework::ABTest
