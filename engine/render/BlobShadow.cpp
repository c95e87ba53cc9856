/*
 * Registers the shadow's four tunable fields by name with the engine's type description.
 */
#include "engine/render/BlobShadow.h"

namespace tw {

void BlobShadow::describe(TypeBuilder<BlobShadow>& t) {
    t.field("size", &BlobShadow::size)
        .field("opacity", &BlobShadow::opacity)
        .field("fadeStart", &BlobShadow::fadeStart)
        .field("fadeEnd", &BlobShadow::fadeEnd);
}

} // namespace tw
