# The Windows program folder: `cmake --install` puts into it the program, every DLL it
# and its plugins load (found in the dependency cache, Qt and the MinGW runtime), Qt's
# plugins and German texts, and the fonts for names in any script; nothing is then
# looked up on the system that a plain Windows 10 or 11 lacks. `make windows` turns the
# folder into a portable zip and an installer (scripts/windows/).

set(ZENSOMAT_WINDOWS_QT_PREFIX "${ZENSOMAT_WINDOWS_PREFIX}/qt")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_runtime_folder "${libgcc}" DIRECTORY)

# Where the DLLs come from, in order; the same list puts them on Wine's search path.
set(ZENSOMAT_WINDOWS_DLL_FOLDERS
  "${ZENSOMAT_WINDOWS_PREFIX}/bin"
  "${ZENSOMAT_WINDOWS_QT_PREFIX}/bin"
  "${mingw_runtime_folder}"
  "/usr/x86_64-w64-mingw32/lib")

# The Qt plugins the program loads: the Windows platform, the native look, and the
# offscreen platform that its tests and headless runs use.
set(ZENSOMAT_WINDOWS_QT_PLUGINS
  platforms/qwindows.dll
  platforms/qoffscreen.dll
  styles/qwindowsvistastyle.dll)

# Qt finds its plugins and translations beside the program.
file(WRITE "${CMAKE_BINARY_DIR}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES "${CMAKE_BINARY_DIR}/qt.conf" DESTINATION .)

foreach(plugin IN LISTS ZENSOMAT_WINDOWS_QT_PLUGINS)
  get_filename_component(kind "${plugin}" DIRECTORY)
  install(FILES "${ZENSOMAT_WINDOWS_QT_PREFIX}/plugins/${plugin}" DESTINATION plugins/${kind})
endforeach()

# Debian's German translation of Qt's own texts, of the same Qt version.
find_file(ZENSOMAT_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
install(FILES "${ZENSOMAT_QTBASE_DE}" DESTINATION translations)
# Beside the programs of the build too, so that they and their tests speak German: Qt's own
# files from the dependency cache, the translation from here.
file(COPY "${ZENSOMAT_QTBASE_DE}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations")
file(WRITE "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qt.conf"
     "[Paths]\nPrefix = ${ZENSOMAT_WINDOWS_QT_PREFIX}\nTranslations = ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations\n")

# The fonts for names in any script, in the printouts and the overview: DejaVu Sans as on
# Debian, and the Noto Sans face of every script.
file(GLOB ZENSOMAT_WINDOWS_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans[A-Z]*-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans[A-Z]*-Bold.ttf)
list(FILTER ZENSOMAT_WINDOWS_FONTS EXCLUDE REGEX "NotoSans(Mono|Display)")
if(NOT ZENSOMAT_WINDOWS_FONTS)
  message(FATAL_ERROR "The fonts to bring along are missing: install fonts-dejavu-core and fonts-noto-core")
endif()
install(FILES ${ZENSOMAT_WINDOWS_FONTS} DESTINATION fonts)
# The same beside the programs of the build, where the program and its tests look for them.
file(COPY ${ZENSOMAT_WINDOWS_FONTS} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts")
install(FILES /usr/share/doc/fonts-noto-core/copyright DESTINATION fonts RENAME Noto-copyright.txt)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION fonts RENAME DejaVu-copyright.txt)

# Every DLL that the program, its module and its plugins load, read from their import
# tables. What none of the folders holds must be part of Windows itself.
configure_file(${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake.in
               ${CMAKE_BINARY_DIR}/WindowsRuntime.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/WindowsRuntime.cmake)
