#include "qt_runtime.h"

#include <QDateTime>
#include <QFont>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

namespace rt::qt {

QtScheduler::~QtScheduler() {
    for (auto& [timer, qtimer] : timers_)
        delete qtimer;
}

void QtScheduler::start(Timer& timer) {
    QTimer*& q = timers_[&timer];
    if (!q) {
        q = new QTimer;
        q->setTimerType(Qt::PreciseTimer);
        QObject::connect(q, &QTimer::timeout, [&timer] { timer.form().timerTick(timer); });
    }
    q->start(timer.Interval);
}

void QtScheduler::stop(Timer& timer) {
    if (auto it = timers_.find(&timer); it != timers_.end())
        it->second->stop();
}

void QtPresenter::show(const MessageBoxRequest& request) {
    const auto icon =
        request.style == MessageStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(request.title),
                    QString::fromStdString(request.text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

DateValue SystemClock::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(t.date());
    return double(days) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

Locale localeFrom(const QLocale& locale) {
    Locale l;
    const QString point = locale.decimalPoint();
    l.decimalSeparator = point == "," ? ',' : '.';
    // The long time format has the seconds; drop its time zone.
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    l.timePattern = time.trimmed().toStdString();
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QStringLiteral("yyyy")))
        date.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    l.shortDatePattern = date.toStdString();
    return l;
}

void initialiseApplication(const char* programName) {
    QApplication::setApplicationName(QString::fromUtf8(programName));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QtRuntime::QtRuntime(const char* programName)
    : env_{scheduler_, presenter_, clock_, localeFrom(QLocale::system()), programName} {}

} // namespace rt::qt
