#include "qt_runtime.h"

#include "text_metrics.h"

#include <QDateTime>
#include <QDirIterator>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QResource>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace rt::qt {

void QtScheduler::DeleteLater::operator()(QTimer* timer) const {
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
}

void QtScheduler::start(Timer& timer) {
    auto& q = timers_[&timer];
    if (!q) {
        q.reset(new QTimer);
        q->setTimerType(Qt::PreciseTimer);
        QObject::connect(q.get(), &QTimer::timeout,
                         [&timer] { FormHost(timer.form()).timerTick(timer); });
    }
    q->start(timer.Interval);
}

void QtScheduler::stop(Timer& timer) {
    timers_.erase(&timer);
}

const QTimer* QtScheduler::qtTimer(const Timer& timer) const {
    auto it = timers_.find(&timer);
    return it == timers_.end() ? nullptr : it->second.get();
}

std::unique_ptr<QMessageBox> QtPresenter::box(const MessageBoxRequest& request) {
    const auto icon =
        request.style == MessageStyle::Critical ? QMessageBox::Critical : QMessageBox::NoIcon;
    auto box = std::make_unique<QMessageBox>(icon, QString::fromStdString(request.title),
                                             QString::fromStdString(request.text), QMessageBox::Ok,
                                             QApplication::activeWindow());
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void QtPresenter::show(const MessageBoxRequest& request) {
    box(request)->exec();
}

DateValue SystemClock::now() const {
    const QDateTime t = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(t.date());
    return double(days) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

Locale localeFrom(const QLocale& locale) {
    // The runtime's own row where it has one, so that the browser shows the same; Qt's
    // conventions for other languages (and for the C locale, which Qt names "en").
    Locale l;
    if (locale.language() == QLocale::C || !l.setLanguage(locale.bcp47Name().toStdString())) {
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
    }
    for (int m = 1; m <= 12; ++m) {
        l.shortMonthNames[std::size_t(m - 1)] =
            locale.monthName(m, QLocale::ShortFormat).toStdString();
        l.longMonthNames[std::size_t(m - 1)] =
            locale.monthName(m, QLocale::LongFormat).toStdString();
    }
    for (int d = 1; d <= 7; ++d) {
        l.shortDayNames[std::size_t(d - 1)] = locale.dayName(d, QLocale::ShortFormat).toStdString();
        l.longDayNames[std::size_t(d - 1)] = locale.dayName(d, QLocale::LongFormat).toStdString();
    }
    return l;
}

QIcon programIcon(const char* programName) {
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons/") + QString::fromUtf8(programName), QDir::Files);
    while (it.hasNext()) {
        // Square: its side from its size.
        const QResource pixels(it.next());
        const auto side = qsizetype(std::sqrt(double(pixels.size() / 4)));
        if (side == 0 || side * side * 4 != pixels.size() ||
            pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        const QImage image(pixels.data(), int(side), int(side), QImage::Format_ARGB32);
        // Kept in the format the window system takes, not premultiplied and back.
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

void initialiseApplication(const char* programName) {
    QApplication::setApplicationName(QString::fromUtf8(programName));
    // The desktop entry is named after the program: a Wayland compositor matches the window
    // to it, and so to its icon and name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(programName));
    nudgeWidgetTexts();
    if (const QIcon icon = programIcon(programName); !icon.isNull())
        QApplication::setWindowIcon(icon);
}

namespace {

// What Qt said while its application was made, to be passed on once it has started.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
struct NoDisplayState {
    std::mutex lock;
    const char* programName = nullptr;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};
NoDisplayState& noDisplayState() {
    static NoDisplayState state;
    return state;
}

// Whether a platform Qt tried found no display server to talk to: X's and Wayland's words.
bool reachedNoDisplay(const std::vector<HeldMessage>& held) {
    return std::any_of(held.begin(), held.end(), [](const HeldMessage& m) {
        return m.text.contains(QLatin1String("could not connect to display")) ||
               m.text.contains(QLatin1String("wl_display"));
    });
}

// A platform that failed for another reason (misnamed, a plugin that does not load): Qt's
// own words on why, and the plugins there are, but no advice to reinstall.
[[noreturn]] void platformFailed(const NoDisplayState& s, const QString& fatal) {
    for (const HeldMessage& m : s.held) {
        const bool named = !m.category.isEmpty() && m.category != "default";
        std::fprintf(stderr, "%s%s%s\n", named ? m.category.constData() : "", named ? ": " : "",
                     qPrintable(m.text));
    }
    const QString marker = QStringLiteral("Available platform plugins are:");
    const qsizetype at = fatal.indexOf(marker);
    const QString available = at < 0 ? QString() : fatal.mid(at + marker.size()).trimmed();
    std::fprintf(stderr, "%s: Qt could not start its platform plugin (see above)%s%s\n",
                 s.programName,
                 available.isEmpty() ? "" : "; the plugins there are: ", qPrintable(available));
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    NoDisplayState& s = noDisplayState();
    // The fatal message of a Qt that found no platform it could start on.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const std::lock_guard guard(s.lock);
        const QByteArray named = qgetenv("QT_QPA_PLATFORM");
        if (!reachedNoDisplay(s.held))
            platformFailed(s, text);
        std::fprintf(stderr,
                     "%s: no display to open a window on (%s%s reached); without a desktop, "
                     "use the programs in a browser: ./run web\n",
                     s.programName,
                     named.isEmpty() ? "no X server and no Wayland compositor"
                                     : "none that QT_QPA_PLATFORM=",
                     named.constData());
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        if (s.previous)
            s.previous(type, context, text);
        return; // Qt aborts
    }
    const std::lock_guard guard(s.lock);
    s.held.push_back({type, QByteArray(context.file), QByteArray(context.function),
                      QByteArray(context.category), context.line, text});
}

} // namespace

NoDisplayExit::NoDisplayExit(const char* programName) {
    NoDisplayState& s = noDisplayState();
    s.programName = programName;
    s.previous = qInstallMessageHandler(holdMessage);
}

NoDisplayExit::~NoDisplayExit() {
    NoDisplayState& s = noDisplayState();
    qInstallMessageHandler(s.previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard guard(s.lock);
        held.swap(s.held);
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

// The user's locale: Qt's default one, the system's unless the application chose another.
QtRuntime::QtRuntime(const char* programName)
    : env_{scheduler_, presenter_, clock_, localeFrom(QLocale()), programName} {}

} // namespace rt::qt
