// Feeds arbitrary bytes to the save-file reader. Besides not crashing, whatever reads must
// write and read again, and a record's JSON form must read back.
#include "core/RecordCodec.h"
#include "core/RecordJson.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto graph = tw::serial::readNrbf(bytes)) {
        require(tw::serial::readNrbf(tw::serial::writeNrbf(graph.value())).ok(),
                "a graph that reads writes out readable");
    }
    if (const auto record = tw::decodeSaveRecord(bytes)) {
        const auto again = tw::decodeSaveRecord(tw::encodeRecord(record.value()));
        require(again.ok(), "a record that reads writes out readable");
        if (const auto json = tw::recordToJson(record.value())) {
            require(tw::recordFromJson(json.value()).ok(), "a record's JSON reads back");
        }
    }
    return 0;
}
