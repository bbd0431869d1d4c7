/*
 * Builds a small movable frame of push buttons that type into another widget. Each button turns
 * into a synthetic key press and release carrying a Qt key code and its text. These go to
 * whichever widget has focus inside the target, or else to the target itself. The "X" button hides
 * the frame and emits closed(). The two mouse handlers let the operator drag the frame by any
 * point of its own surface.
 */
#include "bills/bill_editor_number_pad.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

BillNumberPad::BillNumberPad(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlKeyBorad"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    auto* close = new QPushButton(QStringLiteral("X"), this);
    close->setObjectName(QStringLiteral("btnKeyBoradClose"));
    close->setFixedSize(24, 24);
    // No button here takes focus, so a click leaves the focus where it was, in the open cell
    // editor. send() relies on that focus to find where the key should go.
    close->setFocusPolicy(Qt::NoFocus);
    // The close button sits alone in row 0 at the right edge; the keys fill rows 1 to 4 below it.
    grid->addWidget(close, 0, 3, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    struct Key {
        QString label;
        int key;
        QString text;
        int row;
        int col;
    };
    const Key keys[] = {
        {QStringLiteral("7"), Qt::Key_7, QStringLiteral("7"), 1, 0},
        {QStringLiteral("8"), Qt::Key_8, QStringLiteral("8"), 1, 1},
        {QStringLiteral("9"), Qt::Key_9, QStringLiteral("9"), 1, 2},
        {QStringLiteral("←"), Qt::Key_Backspace, QString(), 1, 3},
        {QStringLiteral("4"), Qt::Key_4, QStringLiteral("4"), 2, 0},
        {QStringLiteral("5"), Qt::Key_5, QStringLiteral("5"), 2, 1},
        {QStringLiteral("6"), Qt::Key_6, QStringLiteral("6"), 2, 2},
        {QStringLiteral("-"), Qt::Key_Minus, QStringLiteral("-"), 2, 3},
        {QStringLiteral("1"), Qt::Key_1, QStringLiteral("1"), 3, 0},
        {QStringLiteral("2"), Qt::Key_2, QStringLiteral("2"), 3, 1},
        {QStringLiteral("3"), Qt::Key_3, QStringLiteral("3"), 3, 2},
        {QStringLiteral("."), Qt::Key_Period, QStringLiteral("."), 3, 3},
        {QStringLiteral("0"), Qt::Key_0, QStringLiteral("0"), 4, 0},
        {QStringLiteral("回车"), Qt::Key_Return, QStringLiteral("\r"), 4, 2},
    };
    for (const Key& k : keys) {
        auto* b = new QPushButton(k.label, this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(40, 36);
        // "0" and Enter each span two columns: 0 covers columns 0–1 and Enter covers columns 2–3
        // of row 4.
        grid->addWidget(b, k.row, k.col, 1, k.key == Qt::Key_0 || k.key == Qt::Key_Return ? 2 : 1);
        // The key and its text are copied into locals so the lambda captures values, not an
        // element of the keys array, which ends with the constructor.
        const int key = k.key;
        const QString text = k.text;
        connect(b, &QPushButton::clicked, this, [this, key, text] { send(key, text); });
    }
}

void BillNumberPad::send(int key, const QString& text) {
    // The open cell editor takes the key when there is one, else the grid itself.
    QWidget* to = QApplication::focusWidget();
    // Falls back to the target when nothing has focus, when there is no target, or when focus is
    // outside the target and its children (say, a search box). If target_ is null, to becomes null
    // and nothing is sent.
    if (!to || !target_ || (to != target_ && !target_->isAncestorOf(to))) to = target_;
    if (!to) return;
    // Backspace carries empty text; the other keys carry their character, and Enter carries "\r".
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

void BillNumberPad::mousePressEvent(QMouseEvent* event) {
    // Stores where inside the frame the press landed, in the frame's own coordinates.
    dragOffset_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void BillNumberPad::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the grabbed point under the cursor. For example, after a press at (10,5), dragging to
    // (30,5) in frame coordinates moves the frame's top-left to mapToParent((20,0)), which is 20
    // pixels to the right.
    if (event->buttons() & Qt::LeftButton) move(mapToParent(event->position().toPoint() - dragOffset_));
    QFrame::mouseMoveEvent(event);
}
