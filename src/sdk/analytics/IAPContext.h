// IAPContext: the parameters of the purchase and subscription events, filled by their caller
// before an event is sent; a text left empty is sent as a value that was never set.
#pragma once

#include "sdk/PlainService.h"

#include <cstdint>
#include <string>

namespace Corvane::QuorumSDK::Core {

class IAPContext : public PlainService {
public:
    std::string Screen;
    std::string ButtonName;
    std::int32_t AccumulatedCount = 0;
    std::string ArtistChoice;
    std::string GenreChoice;
    std::int32_t Count = 0;
    std::int32_t Time = 0;
    std::string TransactionId;
    std::string ProductId;
    std::string Price;
    std::string Currency;
    std::string Reason;
};

}  // namespace Corvane::QuorumSDK::Core
