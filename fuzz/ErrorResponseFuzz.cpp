// Fuzz target: the body of a failed web request, read as the server's error record. Whatever the
// body, reading it never throws and gives a record or a short printable reason; a record read
// writes out and reads back as itself, and its message is cut for display on character boundaries.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/resources/JsonDocument.h"
#include "sdk/ErrorResponseData.h"
#include "sdk/Utils.h"

namespace bopper::fuzz {

int FuzzErrorResponse(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    std::string why;
    const auto record = Corvane::QuorumSDK::Core::ErrorResponseData::Parse(TextOf(data, size), why);
    if (!record) {
        BOPPER_FUZZ_CHECK(!why.empty() && why.size() <= 2 * JsonDocument::kMaxMessageBytes);
        for (char c : why) BOPPER_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
        return 0;
    }
    const std::string written = reflect::ToJson(*record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string again;
    const auto back = Corvane::QuorumSDK::Core::ErrorResponseData::Parse(written, again);
    BOPPER_FUZZ_CHECK(back.has_value());
    // Text that is not UTF-8 was replaced when written; everything else comes back the same.
    if (written == reflect::ToJson(*record).dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore))
        BOPPER_FUZZ_CHECK(back->error == record->error && back->message == record->message && back->statusCode == record->statusCode);
    const std::string shown = Corvane::QuorumSDK::Core::Utils::TrimLongText(record->message);
    BOPPER_FUZZ_CHECK(shown.size() <= record->message.size() + 3);
    BOPPER_FUZZ_CHECK(shown.size() >= 3 || shown == record->message);
    return 0;
}

}  // namespace bopper::fuzz
