# A Debian package of the game. Configure with -DRIMO_DEBIAN_LAYOUT=ON (and a
# release build), build, then run cpack -G DEB in the build folder.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rimo)
set(CPACK_PACKAGE_VENDOR "The Rimo developers")
set(CPACK_PACKAGE_CONTACT "${RIMO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RIMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "take-away game for two players at one computer")
set(CPACK_PACKAGE_DESCRIPTION
"Rimo (Гра Рімо, the game Rimo) is played on a single pile of items by two
people who share one computer. They agree on the size of the pile and on the
most items one move may take, then take turns removing items. The game ends
as soon as a move leaves one item or fewer, and the player who made that move
is congratulated.

The setup window shows the rules and takes the two numbers; the play window
shows how many items are left and whose turn it is. The game's texts are in
Ukrainian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the executable; the rest is what it needs to open a
# window at all: the metric twins of the faces the layouts name, Arial and
# Arial Narrow, and libXcursor, which Qt opens by itself on X11 for the
# desktop's cursor theme and which no Qt package names. The X11 platform
# plug-in comes with libqt6gui6. The Wayland one is recommended: without it
# the game runs on a Wayland desktop through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libxcursor1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)

# The package's folders have the modes Debian wants whatever the builder's
# umask. Its members' times are SOURCE_DATE_EPOCH, which cpack reads from the
# environment (scripts/rimo and the package test set it from the last commit).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# cpack reads this at packaging time: a package laid out for another system
# would put the game where Debian does not look for games.
set(CPACK_RIMO_DEBIAN_LAYOUT ${RIMO_DEBIAN_LAYOUT})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/DebianPackageCheck.cmake)

include(CPack)
