// The start-up benchmark's baseline: a bare Qt window with one button, a program's size.
// The benchmark preloads the same probes into it as into the programs, so all of them end
// after their first paint in the same way.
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
