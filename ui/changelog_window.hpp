#pragma once

#include <QWidget>

#include <filesystem>
#include <string>

namespace zensomat {

// The change log in a resizable, read-only, word-wrapped text window.
class ChangelogWindow : public QWidget {
    Q_OBJECT

public:
    ChangelogWindow(QWidget* parent, const std::string& text);
};

// changelog.txt read whole as UTF-8 with its line breaks made uniform; throws Error.
std::string read_changelog(const std::filesystem::path& file);

}  // namespace zensomat
