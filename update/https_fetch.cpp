#include "update/https_fetch.hpp"

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/printed_repr.hpp"
#include "update/failure_text.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks of one transfer share. They all run inside curl_easy_perform on the
// calling thread, so nothing here needs a lock.
struct Transfer {
    std::size_t max_body_bytes = 0;
    Clock::duration stall_limit{};
    std::string body;
    bool too_large = false;
    bool stalled = false;
    // The connection phase has a limit of its own; the stall clock starts once the
    // connection stands and is wound up again by every header line and body chunk.
    bool connected = false;
    Clock::time_point last_data{};
    const std::atomic<bool>* cancel = nullptr;
    std::exception_ptr failure;
};

Transfer& transfer_of(void* user) { return *static_cast<Transfer*>(user); }

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& transfer = transfer_of(user);
    const std::size_t bytes = size * count;
    transfer.last_data = Clock::now();
    if (bytes > transfer.max_body_bytes - transfer.body.size()) {
        transfer.too_large = true;
        return 0;  // any count but `bytes` makes curl stop
    }
    try {
        transfer.body.append(data, bytes);
    } catch (...) {
        // An exception must not cross curl's C frames; it is raised again afterwards.
        transfer.failure = std::current_exception();
        return 0;
    }
    return bytes;
}

std::size_t on_header(char*, std::size_t size, std::size_t count, void* user) {
    transfer_of(user).last_data = Clock::now();
    return size * count;
}

int on_connected(void* user, char*, char*, int, int) {
    Transfer& transfer = transfer_of(user);
    transfer.connected = true;
    transfer.last_data = Clock::now();
    return CURL_PREREQFUNC_OK;
}

// curl's own low-speed check averages over several seconds, so a server that sent a few
// bytes before falling silent would be given far longer than the limit. Counting the
// time since the last data instead bounds every single wait.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    Transfer& transfer = transfer_of(user);
    if (transfer.cancel && transfer.cancel->load()) {
        return 1;
    }
    transfer.stalled =
        transfer.connected && Clock::now() - transfer.last_data >= transfer.stall_limit;
    return transfer.stalled ? 1 : 0;
}

// curl_global_init must run once before the first handle, and not every curl build
// guards it against two threads at once; a function-local static does.
CURLcode curl_ready() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    return result;
}

FetchOutcome failed(std::string failure) { return {std::nullopt, std::move(failure)}; }

std::string curl_failure(CURLcode code, const char* detail) {
    std::string details = std::to_string(static_cast<int>(code)) + " " + curl_easy_strerror(code);
    if (*detail != '\0') {
        details += ": ";
        details += detail;
    }
    return printed_failure("CurlError", text_from_bytes(details));
}

FetchOutcome fetch(const FetchOptions& options) {
    if (const CURLcode init = curl_ready(); init != CURLE_OK) {
        return failed(curl_failure(init, ""));
    }
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    if (!handle) {
        return failed(curl_failure(CURLE_FAILED_INIT, ""));
    }
    CURL* const curl = handle.get();

    Transfer transfer;
    transfer.max_body_bytes = options.max_body_bytes;
    transfer.stall_limit = std::chrono::seconds(options.timeout_seconds);
    transfer.cancel = options.cancel;
    char detail[CURL_ERROR_SIZE] = "";
    const std::string ca_bundle = path_to_utf8(options.ca_bundle);
    const std::string user_agent = "Zensomat/" + std::string(VERSION);

    CURLcode result = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK) {
            result = curl_easy_setopt(curl, option, value);
        }
    };
    set(CURLOPT_ERRORBUFFER, detail);
    // Time-outs by signal would hit whichever thread the signal lands on.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, options.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_USERAGENT, user_agent.c_str());
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (options.ca_bundle.empty()) {
        // Where curl has a default bundle that is the system's; Windows builds with
        // OpenSSL must be told to ask the system store.
        set(CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
    } else {
        set(CURLOPT_CAINFO, ca_bundle.c_str());
        // The shipped bundle alone decides. TLS back ends without a CA folder refuse
        // this option, which is just as good.
        curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    set(CURLOPT_CONNECTTIMEOUT, options.timeout_seconds);
    set(CURLOPT_PREREQFUNCTION, &on_connected);
    set(CURLOPT_PREREQDATA, &transfer);
    set(CURLOPT_HEADERFUNCTION, &on_header);
    set(CURLOPT_HEADERDATA, &transfer);
    set(CURLOPT_WRITEFUNCTION, &on_body);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &on_progress);
    set(CURLOPT_XFERINFODATA, &transfer);
    if (result != CURLE_OK) {
        return failed(curl_failure(result, detail));
    }

    result = curl_easy_perform(curl);
    if (transfer.failure) {
        std::rethrow_exception(transfer.failure);
    }
    if (options.cancel && options.cancel->load()) {
        return failed(printed_failure("Cancelled", "Programm wird beendet"));
    }
    if (transfer.stalled) {
        return failed(printed_failure(
            "TimeoutError", "seit " + std::to_string(options.timeout_seconds) +
                                " s keine Daten vom Server"));
    }
    if (transfer.too_large) {
        return failed(printed_failure(
            "ResponseTooLarge",
            "Antwort größer als " + std::to_string(options.max_body_bytes) + " Bytes"));
    }
    if (result != CURLE_OK) {
        return failed(curl_failure(result, detail));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        return failed(printed_failure("HttpError", "HTTP-Status " + std::to_string(status)));
    }
    return {std::move(transfer.body), {}};
}

}  // namespace

FetchOutcome fetch_update_file(const FetchOptions& options) noexcept {
    try {
        return fetch(options);
    } catch (...) {
        try {
            return failed(printed_exception(std::current_exception()));
        } catch (...) {
            return {};  // not even memory for the description: a failure without words
        }
    }
}

void run_update_check(const FetchOptions& options, const ShowUpdateNotice& show_notice) noexcept {
    log_update_check_start();
    finish_update_check(fetch_update_file(options), show_notice);
}

}  // namespace zensomat
