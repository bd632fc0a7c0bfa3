#pragma once

#include <QWidget>

#include <string>

namespace zensomat {

// The change log in a resizable, read-only, word-wrapped text window.
class ChangelogWindow : public QWidget {
    Q_OBJECT

public:
    ChangelogWindow(QWidget* parent, const std::string& text);
};

}  // namespace zensomat
