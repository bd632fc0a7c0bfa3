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
# program needs but does not link: Qt's platform plugins, the CA certificates of the
# update check, the font in which the PDF overview draws names that Helvetica cannot
# show, the fonts that give the class test printouts the glyphs of every script a name
# is written in, and libcurl where it is loaded only when the update check runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(runtime_depends "qt6-qpa-plugins" "qt6-translations-l10n" "ca-certificates"
    "fonts-dejavu-core" "fonts-noto-core")
if(ZENSOMAT_CURL_AT_RUN_TIME)
  find_program(DPKG_QUERY dpkg-query)
  set(curl_package "")
  if(DPKG_QUERY)
    execute_process(COMMAND ${DPKG_QUERY} --search "${ZENSOMAT_CURL_FILE}"
                    OUTPUT_VARIABLE curl_owner RESULT_VARIABLE curl_owner_result ERROR_QUIET)
    # "libcurl4:amd64: /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0"
    if(curl_owner_result EQUAL 0 AND curl_owner MATCHES "^([^:,]+)")
      set(curl_package "${CMAKE_MATCH_1}")
      execute_process(COMMAND ${DPKG_QUERY} --show --showformat=\${Version} ${curl_package}
                      OUTPUT_VARIABLE curl_version ERROR_QUIET)
    endif()
  endif()
  if(curl_package)
    # At least the upstream version built against: the options the fetch sets are recent.
    string(REGEX REPLACE "^[0-9]+:" "" curl_version "${curl_version}")
    string(REGEX REPLACE "-[^-]*$" "" curl_version "${curl_version}")
    list(APPEND runtime_depends "${curl_package} (>= ${curl_version})")
  else()
    list(APPEND runtime_depends "libcurl4")
  endif()
endif()
list(JOIN runtime_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, xdg-utils")
include(CPack)
