// The startup benchmark's baseline: a bare Qt window of carcrash's size with one button.
// Linked with the same benchmark probes as carcrash_bench, so both end after their first
// paint in the same way.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(625, 348);
    QPushButton button(QStringLiteral("Spustit"), &window);
    button.setGeometry(8, 8, 145, 41);
    window.show();
    return app.exec();
}
