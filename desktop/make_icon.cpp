// Draws a program's icon from one of its 16-colour XPM pictures: the picture on a transparent
// square, scaled by whole pixels, at each size a desktop asks for. Pixels are only ever
// repeated or picked, never blended, so the icon keeps the picture's palette.
//
//   make_icon <name> <picture.xpm> <out-dir> [--clear-outside] [--bond COLSxROWS]
//
// writes <out-dir>/<S>x<S>/apps/<name>.png for S in 16, 32, 48 and 256, for the desktop's icon
// theme, and <out-dir>/argb/<name>/<S>.argb, the same pixels as they lie in a QImage of
// Format_ARGB32 (32 bits a pixel in this machine's byte order, row after row), for the
// executable: a window takes those as they are, with nothing to decode before it is shown.
//   --clear-outside  the picture's background, the colour of its corner reaching in from the
//                    edges, becomes transparent (a car or a ball drawn on white).
//   --bond CxR       the picture is laid as a wall of C by R, every other row shifted by half
//                    (a brick).
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};

// The background reaching in from the edges becomes transparent, the same colour inside a
// shape stays.
void clearOutside(QImage& image) {
    const QRgb background = image.pixel(0, 0);
    std::vector<QPoint> todo;
    for (int x = 0; x < image.width(); ++x)
        todo.insert(todo.end(), {QPoint(x, 0), QPoint(x, image.height() - 1)});
    for (int y = 0; y < image.height(); ++y)
        todo.insert(todo.end(), {QPoint(0, y), QPoint(image.width() - 1, y)});
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!image.rect().contains(p) || image.pixel(p) != background)
            continue;
        image.setPixel(p, qRgba(0, 0, 0, 0));
        todo.insert(todo.end(),
                    {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
}

QImage bond(const QImage& brick, int columns, int rows) {
    const int w = brick.width(), h = brick.height();
    QImage wall(w * columns, h * rows, QImage::Format_ARGB32);
    for (int row = 0; row < rows; ++row) {
        const int shift = row % 2 ? w / 2 : 0;
        for (int x = 0; x < wall.width(); ++x)
            for (int y = 0; y < h; ++y)
                wall.setPixel(x, row * h + y, brick.pixel((x + shift) % w, y));
    }
    return wall;
}

// Each block of factor x factor pixels becomes its most frequent colour (the first one met
// on a tie): a smaller picture that still has only the original colours.
QImage pickDown(const QImage& image, int factor) {
    const int w = (image.width() + factor - 1) / factor;
    const int h = (image.height() + factor - 1) / factor;
    QImage out(w, h, QImage::Format_ARGB32);
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            std::map<QRgb, int> counts;
            QRgb best = 0;
            int bestCount = 0;
            for (int y = by * factor; y < std::min(image.height(), (by + 1) * factor); ++y)
                for (int x = bx * factor; x < std::min(image.width(), (bx + 1) * factor); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (const int n = ++counts[p]; n > bestCount) {
                        best = p;
                        bestCount = n;
                    }
                }
            out.setPixel(bx, by, best);
        }
    return out;
}

// The picture centred on a transparent square of the given size, grown by the largest whole
// factor that fits, or shrunk by the smallest whole factor that makes it fit.
QImage iconAt(const QImage& picture, int size) {
    const int longest = std::max(picture.width(), picture.height());
    QImage scaled;
    if (longest <= size) {
        const int k = size / longest;
        scaled = picture.scaled(picture.width() * k, picture.height() * k, Qt::IgnoreAspectRatio,
                                Qt::FastTransformation);
    } else {
        scaled = pickDown(picture, (longest + size - 1) / size);
    }
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const int left = (size - scaled.width()) / 2, top = (size - scaled.height()) / 2;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            icon.setPixel(left + x, top + y, scaled.pixel(x, y));
    return icon;
}

int fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "make_icon: %s%s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return fail("usage: make_icon <name> <picture.xpm> <out-dir> [--clear-outside] "
                    "[--bond COLSxROWS]");
    const QString name = QString::fromLocal8Bit(argv[1]);
    QImage picture;
    if (!picture.load(QString::fromLocal8Bit(argv[2]), "XPM"))
        return fail("cannot read the XPM picture ", argv[2]);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clear-outside") == 0) {
            clearOutside(picture);
        } else if (std::strcmp(argv[i], "--bond") == 0 && i + 1 < argc) {
            int columns = 0, rows = 0;
            if (std::sscanf(argv[++i], "%dx%d", &columns, &rows) != 2 || columns < 1 || rows < 1 ||
                columns > 64 || rows > 64)
                return fail("--bond wants COLSxROWS, as 2x8, not ", argv[i]);
            picture = bond(picture, columns, rows);
        } else {
            return fail("unknown option ", argv[i]);
        }
    }
    for (const int size : kSizes) {
        const QString dir = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(dir))
            return fail("cannot make the directory for ", qPrintable(out.filePath(dir)));
        const QString file = out.filePath(dir + QLatin1Char('/') + name + ".png");
        const QImage icon = iconAt(picture, size);
        if (!icon.save(file, "PNG"))
            return fail("cannot write ", qPrintable(file));
        const QString rawDir = QStringLiteral("argb/") + name;
        QFile raw(out.filePath(rawDir + QStringLiteral("/%1.argb").arg(size)));
        if (!out.mkpath(rawDir) || !raw.open(QIODevice::WriteOnly) ||
            raw.write(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes()) !=
                icon.sizeInBytes())
            return fail("cannot write ", qPrintable(raw.fileName()));
    }
    return 0;
}
