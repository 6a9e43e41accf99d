# SPDX-License-Identifier: MIT
# cpack -G DEB: one package "verbalix" with both programs, the help file, the desktop
# entry, icons and man pages. The Qt libraries come in through shlibdeps; xdg-utils is
# what opens a translation when no editor of the viewer chain is there.
set(CPACK_PACKAGE_NAME "verbalix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Verbalix")
set(CPACK_PACKAGE_CONTACT "Verbalix maintainers <maintainers@verbalix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Joke translator for plain text files\n Rewrites a plain text file in a mock-archaic, biblical style or in a modern,\n euphemistic style. Includes the desktop program verbalix and the command-line\n tool verbalix-cli.")
set(CPACK_DEBIAN_PACKAGE_SECTION "text")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
include(CPack)
