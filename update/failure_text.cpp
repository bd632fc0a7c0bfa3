#include "update/failure_text.hpp"

#include "common/errors.hpp"
#include "common/printed_repr.hpp"
#include "update/update_file.hpp"

namespace zensomat {

std::string printed_exception(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return printed_failure("Error", text_from_bytes(error.what()));
    } catch (const std::exception& error) {
        return printed_failure("Exception", text_from_bytes(error.what()));
    } catch (...) {
        return printed_failure("UnknownException", "");
    }
}

}  // namespace zensomat
