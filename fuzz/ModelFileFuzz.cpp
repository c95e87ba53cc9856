// Feeds arbitrary bytes to the model-file reader as a .glb. Whatever the bytes, reading ends in
// a model or in an error naming the file: never a crash, a hang or an escaped exception.
#include "engine/render/GltfModel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::render::Model model;
    std::string error;
    if (!tw::render::loadModel(data, size, "fuzz.glb", model, error) &&
        error.rfind("fuzz.glb", 0) != 0) {
        std::abort();
    }
    tw::render::ModelMesh baked;
    model.baked(baked, error);
    return 0;
}
