# What `cmake --install` puts under the prefix: the executable (app/); everything the game reads at
# run time in share/tarnwheel, which the game finds relative to its executable; and what a Linux
# desktop expects of a game: a menu entry, icons, AppStream metadata and a manual page. Last, the
# Debian package made from the same install (`cpack -G DEB`, see scripts/package).
set(TARNWHEEL_APP_ID org.tarnwheel.Tarnwheel)
set(TARNWHEEL_WEBSITE "https://tarnwheel.org" CACHE STRING "The game's web site, for the metadata")
set(TARNWHEEL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/tarnwheel")
set(packaging "${PROJECT_SOURCE_DIR}/packaging")

install(DIRECTORY "${PROJECT_SOURCE_DIR}/scenes/" DESTINATION "${TARNWHEEL_DATA_DIR}/scenes"
        FILES_MATCHING PATTERN "*.json")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${TARNWHEEL_DATA_DIR}/assets"
        PATTERN "*.md" EXCLUDE)

install(FILES "${packaging}/${TARNWHEEL_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 48 128 256)
    install(FILES "${packaging}/icons/tarnwheel-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${TARNWHEEL_APP_ID}.png")
endforeach()
install(FILES "${packaging}/icons/tarnwheel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${TARNWHEEL_APP_ID}.svg")
configure_file("${packaging}/${TARNWHEEL_APP_ID}.metainfo.xml.in"
               "${PROJECT_BINARY_DIR}/${TARNWHEEL_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/${TARNWHEEL_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
configure_file("${packaging}/tarnwheel.6.in" "${PROJECT_BINARY_DIR}/tarnwheel.6" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tarnwheel.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_PACKAGE_NAME tarnwheel)
set(CPACK_PACKAGE_VENDOR "The Tarnwheel developers")
set(CPACK_PACKAGE_CONTACT "The Tarnwheel developers <games@tarnwheel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "off-road army vehicle driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Drive army vehicles - a plain truck, a pick-up, a tank and a model truck - over off-road
terrain through fifteen levels of checkpoints, cargo delivery and soldier pick-up, with timed
and survival missions. Every finished run pays cash and experience, a won run pays gold, and
the garage sells vehicles, environments and upgrades.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARNWHEEL_WEBSITE}")
# The linked libraries come from dpkg-shlibdeps. What the game only opens at run time is named
# here: the font it draws Chinese text with (found through fontconfig) and OpenGL (loaded through
# SDL); Mesa's drivers and EGL (for off-screen screenshots) are recommended, since a machine may
# bring its own GPU driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl1")
include(CPack)
