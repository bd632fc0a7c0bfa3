#include "ui/font_warm_up.hpp"

#include <QFontDatabase>
#include <QStringList>

#include <utility>

#ifdef ZENSOMAT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zensomat {

FontWarmUp::FontWarmUp()
    : helper_([application = application_.get_future()]() mutable {
#ifdef ZENSOMAT_HAVE_FONTCONFIG
          // Parsing the configuration files and mapping the caches is most of the time
          // fonts take; it needs no toolkit, so it runs alongside the application's start.
          FcInit();
#endif
          try {
              application.get();
          } catch (const std::future_error&) {
              return;  // the program ended before it had an application
          }
          // The toolkit's font list is shared by all threads. Loaded fonts are not: loading
          // one here as well would only cost memory, as the main thread opens its own.
          QFontDatabase::families();
      }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::continue_with_application() {
    if (!std::exchange(released_, true)) {
        application_.set_value();
    }
}

void FontWarmUp::finish() {
    if (!std::exchange(released_, true)) {
        // Breaking the promise tells the helper that no application will come.
        application_ = std::promise<void>();
    }
    if (helper_.joinable()) {
        helper_.join();
    }
}

}  // namespace zensomat
