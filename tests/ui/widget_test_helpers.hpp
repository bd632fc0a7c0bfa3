#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "storage/settings.hpp"
#include "tests/support/fake_desktop_services.hpp"
#include "tests/support/manual_timers.hpp"

namespace zensomat::test {

// The child named `name`, failing the test when it is missing.
template <typename T>
T* child(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << "no child named " << name;
    return found;
}

std::string text_of(const QLabel* label);
std::string text_of(const QLineEdit* entry);

// Replaces the field's text by typing, as a teacher would.
void type_into(QLineEdit* entry, const QString& text);
void press_return(QWidget* widget);

// The visible texts of a menu's entries, separators as "---".
std::vector<std::string> menu_texts(const QMenu* menu);

// A content area to build views in, the desktop recorder, stepped timers, a fixed clock
// (07.03.2025 14:05:03) and settings with the CSV and PDF folders inside the test's home
// folder.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path csv_dir() const;
    std::filesystem::path points_log() const { return csv_dir() / "noten_export.csv"; }
    std::filesystem::path dictation_log() const { return csv_dir() / "diktat_export.csv"; }

    std::unique_ptr<QWidget> content;
    Settings settings;
    FakeDesktopServices desktop;
    std::unique_ptr<ManualTimers> timers;
};

}  // namespace zensomat::test
