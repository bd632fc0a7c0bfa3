// The module zensomat_https: the update check's request and libcurl with it, loaded when
// the check runs instead of at every start.

#include "update/https_fetch.hpp"

#if defined(_WIN32)
#define ZENSOMAT_MODULE_EXPORT __declspec(dllexport)
#else
#define ZENSOMAT_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ZENSOMAT_MODULE_EXPORT zensomat::FetchOutcome zensomat_fetch_update_file(
    const zensomat::FetchOptions& options) {
    return zensomat::fetch_update_file(options);
}
