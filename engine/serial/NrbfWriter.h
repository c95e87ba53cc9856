#pragma once

#include "engine/serial/ObjectGraph.h"

#include <cstdint>
#include <vector>

namespace tw::serial {

// Writes an object graph in the binary object format the way the platform's serialiser does:
// breadth-first from the root, ids from one counter in the order objects are met, libraries
// just before the first record that needs them, later objects of a described class pointing
// at the first one's metadata, and runs of null array slots folded. A graph read from a file
// that writer made comes out byte for byte as it went in.
// The graph must be well formed: every value matches its declared type and every reference
// names a node of the graph; std::invalid_argument otherwise.
std::vector<std::uint8_t> writeNrbf(const Graph& graph);

} // namespace tw::serial
