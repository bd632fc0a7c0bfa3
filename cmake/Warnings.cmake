# Every target links this, so the whole build shares one warning policy.
add_library(zensomat_warnings INTERFACE)
if(MSVC)
  target_compile_options(zensomat_warnings INTERFACE /W4 /permissive- /utf-8)
else()
  target_compile_options(zensomat_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
endif()
