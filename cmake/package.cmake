# `cpack -G DEB` (tools/package) makes tarmac_VERSION_ARCH.deb from the install rules.
set(TARMAC_MAINTAINER "The tarmac developers <tarmac@example.org>" CACHE STRING "The package's maintainer")

set(CPACK_PACKAGE_NAME tarmac)
set(CPACK_PACKAGE_VENDOR "The tarmac developers")
set(CPACK_PACKAGE_CONTACT "${TARMAC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "car-driving game: paint a car part by part and drive it")
# The summary is the first line of the package's description; CPack indents this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick one of 37 cars in the garage, paint it part by part, and drive:
free-roam maps and cities where you can get out and walk, career races,
time trials and drift challenges, and an endless highway run through
traffic. Progress is saved as you play.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARMAC_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window falls back to Mesa's software OpenGL and draws its text in DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")
include(CPack)
