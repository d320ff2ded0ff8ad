// IAPAnalytics: the purchase events and their parameters.
#include "sdk/analytics/IAPAnalytics.h"

#include "sdk/Bootstrap.h"
#include "sdk/analytics/AnalyticsFanOut.h"

namespace Corvane::QuorumSDK::Core {

namespace {

using F = AnalyticsFanOut;

// "screen", "time", then "accumulated_count" when asked.
AnalyticsParameters ScreenTime(const IAPContext& c, bool withCount) {
    // The count is appended last, so both forms begin with the same two entries; without it the
    // key is absent, not sent as 0.
    AnalyticsParameters p{{"screen", F::Text(c.Screen)}, {"time", F::Number(c.Time)}};
    if (withCount) p.emplace_back("accumulated_count", F::Number(c.AccumulatedCount));
    return p;
}

}  // namespace

IAPContext* IAPAnalytics::Context() const { return Bootstrap::GetService<IAPContext>(); }

// Falls back to a static context when the container has none, so callers need no null check and
// the reference outlives the call. The events are then still sent, with the values of a context
// never filled.
const IAPContext& IAPAnalytics::From() const {
    static const IAPContext kNeverFilled;
    const IAPContext* context = Context();
    return context ? *context : kNeverFilled;
}

void IAPAnalytics::LogEventSubCataShow() { F::Send("sub_cata_show", ScreenTime(From(), true)); }

// Goes straight to the static AnalyticsFanOut, with no virtual step in between as
// EngagementAnalytics has.
void IAPAnalytics::LogEventButtonClick() {
    const IAPContext& c = From();
    F::Send("button_click", {{"button_name", F::Text(c.ButtonName)},
                             {"artist_choice", F::Text(c.ArtistChoice)},
                             {"genre_choice", F::Text(c.GenreChoice)}});
}

void IAPAnalytics::LogEventSubOfferShow() { F::Send("sub_offer_show", ScreenTime(From(), true)); }
void IAPAnalytics::LogEventSubOfferClose() { F::Send("sub_offer_close", ScreenTime(From(), true)); }
// Click and cancel leave out "accumulated_count", unlike show and close.
void IAPAnalytics::LogEventSubOfferClick() { F::Send("sub_offer_click", ScreenTime(From(), false)); }
void IAPAnalytics::LogEventSubOfferCancel() { F::Send("sub_offer_cancel", ScreenTime(From(), false)); }

// The event is named "user_subscription", which differs from the method name. The price goes out
// as text, just as the context holds it.
void IAPAnalytics::LogEventSubSuccess() {
    const IAPContext& c = From();
    F::Send("user_subscription", {{"transaction_id", F::Text(c.TransactionId)},
                                  {"product_id", F::Text(c.ProductId)},
                                  {"price", F::Text(c.Price)},
                                  {"currency", F::Text(c.Currency)},
                                  {"screen", F::Text(c.Screen)}});
}

// Carries the product, price, currency and screen as on success, but has "reason" and no
// "transaction_id".
void IAPAnalytics::LogEventSubFailed() {
    const IAPContext& c = From();
    F::Send("user_subscription_failed", {{"product_id", F::Text(c.ProductId)},
                                         {"price", F::Text(c.Price)},
                                         {"currency", F::Text(c.Currency)},
                                         {"screen", F::Text(c.Screen)},
                                         {"reason", F::Text(c.Reason)}});
}

}  // namespace Corvane::QuorumSDK::Core
