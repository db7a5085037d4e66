// The startup benchmark's baseline: a bare Qt window of carcrash's size with one button,
// ending after its first paint when RT_EXIT_AFTER_FIRST_PAINT=1, as carcrash does then.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

class Window final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (qEnvironmentVariableIntValue("RT_EXIT_AFTER_FIRST_PAINT") == 1)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.resize(625, 348);
    QPushButton button(QStringLiteral("Spustit"), &window);
    button.setGeometry(8, 8, 145, 41);
    window.show();
    return app.exec();
}
