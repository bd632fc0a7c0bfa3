# Every target links this, so the whole build shares one warning policy.
add_library(zensomat_warnings INTERFACE)
if(MSVC)
  target_compile_options(zensomat_warnings INTERFACE /W4 /permissive- /utf-8)
else()
  target_compile_options(zensomat_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  # MinGW's GCC 12 warns of an overlap in every `"text" + std::string` that it inlines,
  # where there is none (GCC bug 105329).
  if(MINGW)
    target_compile_options(zensomat_warnings INTERFACE -Wno-restrict)
  endif()
endif()
