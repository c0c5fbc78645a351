# Read by cpack: refuses a Debian package of a build not laid out for Debian.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_RIMO_DEBIAN_LAYOUT)
    message(FATAL_ERROR "A Debian package needs the Debian layout: configure with -DRIMO_DEBIAN_LAYOUT=ON")
endif()
