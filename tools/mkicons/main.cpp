// mkicons <icon.svg> <folder> <size>...
//
// Renders the program's SVG icon to <folder>/ximo-<size>.png for each size: the window icon compiled
// into the program and the sizes of the desktop's icon theme come from the one drawing.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    // Rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: mkicons <icon.svg> <folder> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        std::fprintf(stderr, "mkicons: cannot read %s\n", qUtf8Printable(args.at(1)));
        return 1;
    }
    const QDir folder(args.at(2));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "mkicons: cannot make %s\n", qUtf8Printable(folder.path()));
        return 1;
    }
    for (const QString& text : args.mid(3)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "mkicons: bad size %s\n", qUtf8Printable(text));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString file = folder.filePath(QStringLiteral("ximo-%1.png").arg(size));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qUtf8Printable(file));
            return 1;
        }
    }
    return 0;
}
