#include "update/curl_library.hpp"

#include <string>

#include "common/errors.hpp"
#include "common/platform.hpp"

namespace zensomat {

namespace {

#ifdef ZENSOMAT_CURL_LIBRARY

template <typename Function>
void look_up(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(shared_library_symbol(library, name));
    if (!function) {
        throw Error(std::string(ZENSOMAT_CURL_LIBRARY) + " hat keine Funktion " + name);
    }
}

CurlLibrary load() {
    std::string reason;
    void* library = load_shared_library(ZENSOMAT_CURL_LIBRARY, reason);
    if (!library) {
        throw Error(std::string(ZENSOMAT_CURL_LIBRARY) + " kann nicht geladen werden: " + reason);
    }
    CurlLibrary curl;
    look_up(library, "curl_global_init", curl.global_init);
    look_up(library, "curl_easy_init", curl.easy_init);
    look_up(library, "curl_easy_setopt", curl.easy_setopt);
    look_up(library, "curl_easy_perform", curl.easy_perform);
    look_up(library, "curl_easy_getinfo", curl.easy_getinfo);
    look_up(library, "curl_easy_cleanup", curl.easy_cleanup);
    look_up(library, "curl_easy_strerror", curl.easy_strerror);
    return curl;
}

#else

CurlLibrary load() {
    return {&curl_global_init, &curl_easy_init,    &curl_easy_setopt,  &curl_easy_perform,
            &curl_easy_getinfo, &curl_easy_cleanup, &curl_easy_strerror};
}

#endif

}  // namespace

const CurlLibrary& curl_library() {
    // A failed load throws out of the initialisation, so the next call tries again.
    static const CurlLibrary library = load();
    return library;
}

}  // namespace zensomat
