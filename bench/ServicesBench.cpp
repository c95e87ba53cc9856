#include "engine/analytics/Analytics.h"
#include "engine/core/Random.h"
#include "engine/harness/Harness.h"
#include "engine/host/DesktopHost.h"
#include "services/AdvertisingSystem.h"
#include "services/AnalyticsEvents.h"
#include "services/PromoDraw.h"

#include <benchmark/benchmark.h>

namespace {

// One analytics event, kept in memory and appended to the file with its flush.
void BM_AnalyticsEvent(benchmark::State& state) {
    tw::Harness h;
    tw::Analytics& analytics = h->part<tw::Analytics>();
    for (auto _ : state) {
        tw::GameEvent event = tw::analytics::level_start(12);
        benchmark::DoNotOptimize(analytics.customEvent(event.name, std::move(event.params)));
    }
}
BENCHMARK(BM_AnalyticsEvent);

// A rewarded-video request through the bridge to the desktop host, which records it.
void BM_HostRewardRequest(benchmark::State& state) {
    tw::Harness h;
    tw::DesktopHostSettings quiet;
    quiet.reward = tw::HostReward::None;
    h->part<tw::DesktopHost>().configure(quiet);
    tw::Log::setEnabled(false);
    for (auto _ : state) {
        tw::AdvertisingSystem::ADShowReward(h.engine(), "Reward");
    }
    tw::Log::setEnabled(true);
}
BENCHMARK(BM_HostRewardRequest);

// The promotion draw with one game of three left.
void BM_PromoDraw(benchmark::State& state) {
    tw::PromoList list;
    for (int id = 1; id <= 3; ++id) {
        list.add(tw::PromoDataSerializeableScript{id, "https://tarnwheel.example", id != 2});
    }
    tw::Random random(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::drawPromo(list, random));
    }
}
BENCHMARK(BM_PromoDraw);

} // namespace
