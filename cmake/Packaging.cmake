# `make package` builds a Debian package of the installed program.
set(CPACK_PACKAGE_NAME "zensomat")
set(CPACK_PACKAGE_VENDOR "Kreidora")
set(CPACK_PACKAGE_CONTACT "${ZENSOMAT_FEEDBACK_MAIL}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Noten aus Punkten und Diktatfehlern berechnen")
set(CPACK_PACKAGE_DESCRIPTION
    "Zensomat turns test results into German school grades: points tests by a
 percentage key, dictations by error limits, with CSV result tables and an A4 PDF
 overview grouped by pupil.")
set(CPACK_GENERATOR "DEB")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libicu72, libhpdf-2.3.0, libcurl4, libc6, libstdc++6, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, xdg-utils")
include(CPack)
