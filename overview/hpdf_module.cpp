// The libharu module: the only part of the program that links libharu.

#include "overview/hpdf_functions.hpp"

#if defined(_WIN32)
#define ZENSOMAT_MODULE_EXPORT __declspec(dllexport)
#else
#define ZENSOMAT_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ZENSOMAT_MODULE_EXPORT const zensomat::HpdfFunctions* zensomat_hpdf_functions() {
    static const zensomat::HpdfFunctions functions{
#define ZENSOMAT_HPDF_ADDRESS(name) &HPDF_##name,
        ZENSOMAT_HPDF_FUNCTIONS(ZENSOMAT_HPDF_ADDRESS)
#undef ZENSOMAT_HPDF_ADDRESS
    };
    return &functions;
}
