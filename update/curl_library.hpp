#pragma once

#include <curl/curl.h>

namespace zensomat {

// The libcurl functions that the update fetch calls. Where the build loads libcurl
// while the program runs (ZENSOMAT_CURL_LIBRARY), they are looked up on first use, so
// that a start does not pay for loading libcurl and the many libraries it pulls in; the
// update check runs seconds after the main window has appeared.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// Loads libcurl once; throws Error naming the library and the system's reason when it
// cannot be loaded or lacks a function.
const CurlLibrary& curl_library();

}  // namespace zensomat
