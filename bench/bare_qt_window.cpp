// The floor of start-up: a bare Qt Widgets program that shows one window of the splash
// window's size and nothing else. bench/startup_memory.py runs it in turns with the
// program and compares the two.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zensomat bare window"));
    window.resize(340, 260);
    window.show();
    return QApplication::exec();
}
