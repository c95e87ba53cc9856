#pragma once

namespace tw::audio {

// Makes AudioSource and AudioListener known to the scene loader by name.
void registerAudioTypes();

} // namespace tw::audio
