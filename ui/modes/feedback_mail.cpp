#include "ui/modes/feedback_mail.hpp"

#include "zensomat/version.hpp"

namespace zensomat {

std::string percent_encode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                          byte == '_' || byte == '~' || byte == '/';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string feedback_mail_url(std::string_view recipient) {
    const std::string subject =
        "Feedback / Fehlerbericht – Zensomat v" + std::string(VERSION);
    const std::string body =
        "Hallo Kreidora-Team,\n\n"
        "ich möchte folgendes Feedback geben oder einen Fehler melden:\n\n"
        "(Bitte hier deinen Text eingeben)\n\n"
        "Viele Grüße,\n";
    return "mailto:" + std::string(recipient) + "?subject=" + percent_encode(subject) +
           "&body=" + percent_encode(body);
}

}  // namespace zensomat
