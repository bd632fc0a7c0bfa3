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

# The libraries come from the program itself (dpkg-shlibdeps), so that a package built
# on a release names the library packages of that release. Added by hand is what the
# program needs but does not link: Qt's platform plugins and German texts, the CA
# certificates of the update check, the font in which the PDF overview draws names that
# Helvetica cannot show, and the fonts that give the class test printouts the glyphs of
# every script a name is written in. Recommended are the Korean, Chinese and Japanese fonts,
# without which such names print as empty boxes, the colour emoji of the buttons and the
# opener of files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, ca-certificates, fonts-dejavu-core, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-noto-color-emoji, xdg-utils")
include(CPack)
