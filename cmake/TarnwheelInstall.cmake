# What `cmake --install` puts under the prefix: the executable (app/), and here everything the
# game reads at run time in share/tarnwheel, which the game finds relative to its executable.
set(TARNWHEEL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/tarnwheel")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/scenes/" DESTINATION "${TARNWHEEL_DATA_DIR}/scenes"
        FILES_MATCHING PATTERN "*.json")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${TARNWHEEL_DATA_DIR}/assets"
        PATTERN "*.md" EXCLUDE)
