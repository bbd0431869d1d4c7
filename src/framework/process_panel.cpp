#include "framework/process_panel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

const QString TfrmProcess::DefaultCaption = QStringLiteral("下载数据");
const QString TfrmProcess::DefaultText = QStringLiteral("正在处理，请稍后......");

TfrmProcess::TfrmProcess(QWidget* parent)
    : TfrmBase(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("TfrmProcess"));
    setWindowTitle(DefaultCaption);
    setModal(false);
    // The panel must not take the keyboard away from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    Label1 = new QLabel(DefaultText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(Label1);
    setFixedSize(320, 90);
}

void TfrmProcess::setText(const QString& text) {
    if (!text.trimmed().isEmpty()) Label1->setText(text);
    if (isVisible()) paintNow();
}

QString TfrmProcess::text() const { return Label1->text(); }

void TfrmProcess::beginWait(const QString& text) {
    if (!text.trimmed().isEmpty()) Label1->setText(text);
    show();
    centre();
    raise();
    paintNow();
}

void TfrmProcess::EndWait() {
    close();
    deleteLater();
}

void TfrmProcess::centre() {
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (over && over->isVisible()) {
        area = over->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void TfrmProcess::paintNow() {
    // Only paint and timer work runs here: a click while the work goes on must not start
    // a second operation in the middle of the first.
    // A window just shown can be drawn only once the window system has mapped and exposed it;
    // painted earlier, the image goes nowhere, and the work that follows (a call to a server that
    // does not answer) keeps the thread from drawing it later: the panel would stand empty.
    const QDeadlineTimer deadline(kShowWaitMs);
    while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!(windowHandle() && windowHandle()->isExposed())) QThread::msleep(5);
    }
    repaint();
    flushWindowSystem();
}

void TfrmProcess::flushWindowSystem() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QList<TfrmProcess::Level>& TfrmProcess::levels() {
    static QList<Level> stack;
    return stack;
}

QPointer<TfrmProcess>& TfrmProcess::panel() {
    static QPointer<TfrmProcess> current;
    return current;
}

void TfrmProcess::enter(const QString& caption, const QString& text) {
    levels().append(Level{caption.trimmed(), text});
    if (!panel()) {
        QWidget* over = QApplication::activeModalWidget();
        if (!over) over = QApplication::activeWindow();
        panel() = new TfrmProcess(over);
    }
    showLevel();
}

void TfrmProcess::changeText(const QString& text) {
    if (levels().isEmpty()) return;
    levels().last().text = text;
    showLevel();
}

void TfrmProcess::leave() {
    if (levels().isEmpty()) return;
    levels().removeLast();
    if (!levels().isEmpty()) {
        showLevel();
        return;
    }
    // The panel's owner window may already be gone; QPointer is then null.
    if (TfrmProcess* p = panel()) {
        p->close();
        delete p;
        // Off the screen before the caller goes on (perhaps into a call that blocks).
        flushWindowSystem();
    }
    panel() = nullptr;
}

void TfrmProcess::hideForMessage() {
    TfrmProcess* p = panel();
    if (!p || !p->isVisible()) return;
    p->hide();
    flushWindowSystem();
}

void TfrmProcess::showLevel() {
    TfrmProcess* p = panel();
    if (!p) return;
    // A level without its own caption or text shows the one of the level it runs in.
    QString caption = DefaultCaption;
    QString text = DefaultText;
    for (const Level& level : levels()) {
        if (!level.caption.isEmpty()) caption = level.caption;
        if (!level.text.trimmed().isEmpty()) text = level.text;
    }
    p->setWindowTitle(caption);
    if (p->isVisible()) {
        p->setText(text);
    } else {
        p->beginWait(text);
    }
}

int TfrmProcess::depth() { return int(levels().size()); }

TfrmProcess* TfrmProcess::current() { return panel(); }
