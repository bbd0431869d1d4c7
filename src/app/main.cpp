#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Ximo出入库管理软件"));
    QLabel label(QStringLiteral("Ximo出入库管理软件"));
    label.resize(480, 200);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
