#include <gtest/gtest.h>

#include "ui/modes/feedback_mail.hpp"

namespace zensomat {
namespace {

TEST(FeedbackMail, urlIsPercentEncodedByteForByte) {
    EXPECT_EQ(feedback_mail_url("feedback@example.org"),
              "mailto:feedback@example.org"
              "?subject=Feedback%20/%20Fehlerbericht%20%E2%80%93%20Zensomat%20v"
              ZENSOMAT_PROJECT_VERSION
              "&body=Hallo%20Kreidora-Team%2C%0A%0Aich%20m%C3%B6chte%20folgendes%20Feedback%20"
              "geben%20oder%20einen%20Fehler%20melden%3A%0A%0A%28Bitte%20hier%20deinen%20Text%20"
              "eingeben%29%0A%0AViele%20Gr%C3%BC%C3%9Fe%2C%0A");
}

TEST(FeedbackMail, keepsOnlyUnreservedCharactersAndTheSlash) {
    EXPECT_EQ(percent_encode("aZ09-._~/ :?&=+#%"), "aZ09-._~/%20%3A%3F%26%3D%2B%23%25");
}

}  // namespace
}  // namespace zensomat
