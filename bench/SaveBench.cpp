#include "core/RecordCodec.h"

#include <benchmark/benchmark.h>

namespace {

// A record shaped as the first run writes it: five vehicles and three environments, each list
// built by adds, every other field as a new record has it.
tw::PlayerDataSerializeable firstRunRecord() {
    tw::PlayerDataSerializeable record;
    record.PlayerGold = 100;
    record.PlayerCash = 100;
    record.CarsList.emplace();
    for (std::int32_t id = 1; id <= 5; ++id) {
        record.CarsList->add(tw::PlayerCar{id, 1000 * (id - 1), 400 + 300 * id, 0, 100.0f + id,
                                           20.0f + id, 40.0f + id, 30.0f + id, id > 1, false});
    }
    record.envioronmentList.emplace();
    for (std::int32_t id = 1; id <= 3; ++id) {
        record.envioronmentList->add(tw::PlayerEnvironment{id, 2000 * (id - 1), id > 1});
    }
    return record;
}

void BM_SaveEncode_FirstRun(benchmark::State& state) {
    const auto record = firstRunRecord();
    for (auto _ : state) {
        auto bytes = tw::encodeRecord(record);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveEncode_FirstRun);

void BM_SaveDecode_FirstRun(benchmark::State& state) {
    const auto bytes = tw::encodeRecord(firstRunRecord());
    for (auto _ : state) {
        auto record = tw::decodePlayerData(bytes);
        if (!record.ok()) {
            state.SkipWithError(record.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(record.value().PlayerGold);
    }
}
BENCHMARK(BM_SaveDecode_FirstRun);

} // namespace
