/*
 * Builds and runs the program's borderless message dialog. The constructor creates the title bar
 * Panel1 with its title and "X", the message label, the two buttons and the hidden opt-out box,
 * and routes every click into answer. answer stores bFlag_ and ends the modal loop. setKind picks
 * one or two buttons and the style sheet from LookSheet, and prepare sizes the window to the
 * message, up to widestMessage. placeControls positions every control by hand from the current
 * size and runs again on each resize. The title bar's event filter drags the window.
 */
#include "framework/msg_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Pixel sizes used by placeControls. ScreenMargin keeps a wide message clear of the screen edges
// in widestMessage.
constexpr int TitleHeight = 32;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 28;
constexpr int ButtonGap = 10;
constexpr int RightMargin = 20;
constexpr int BottomMargin = 12;
constexpr int ScreenMargin = 40;

// LookSheet picks this grey title bar or the red one below through its error flag.
const char* const NormalTitleBar =
    "QFrame#Panel1 { background-color: rgb(240, 240, 240); }"
    "QLabel#lbTitle { color: rgb(51, 51, 51); }"
    "#SpeedButton1 { color: rgb(51, 51, 51); border: none; background: transparent; }"
    "#SpeedButton1:hover { background-color: rgb(220, 220, 220); }";
const char* const ErrorTitleBar =
    "QFrame#Panel1 { background-color: rgb(255, 28, 28); }"
    "QLabel#lbTitle { color: rgb(253, 253, 253); }"
    "#SpeedButton1 { color: rgb(253, 253, 253); border: none; background: transparent; }"
    "#SpeedButton1:hover { background-color: rgb(230, 20, 20); }";
// %1 is filled with each button's object name, so each button gets a rule of its own.
const char* const MainButton =
    "QPushButton#%1 { background-color: rgb(119, 184, 249); color: white; border: none; }"
    "QPushButton#%1:hover { background-color: rgb(35, 140, 245); }";
const char* const OtherButton =
    "QPushButton#%1 { background-color: rgb(209, 209, 209); color: rgb(51, 51, 51);"
    " border: none; }"
    "QPushButton#%1:hover { background-color: rgb(156, 156, 156); }";

}  // namespace

// The dialog has no window frame, so Panel1 serves as the title bar. WA_StyledBackground lets the
// style sheet paint the white background and border on the dialog itself.
TfrmMsgDialog::TfrmMsgDialog(QWidget* parent) : TfrmBase(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TfrmMsgDialog"));
    setMinimumSize(MinWidth, MinHeight);
    setAttribute(Qt::WA_StyledBackground);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->installEventFilter(this);

    lbTitle = new QLabel(Panel1);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setTextFormat(Qt::PlainText);
    // Mouse presses on the title text pass through to Panel1, so dragging works on the whole bar.
    lbTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton1->setAutoRaise(true);

    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    // Messages often carry a database's error text: never read it as markup.
    lbMsg->setTextFormat(Qt::PlainText);
    lbMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    btnOK = new QPushButton(QStringLiteral("是"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("否"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    chkOptOut = new QCheckBox(QStringLiteral("不再提示"), this);
    chkOptOut->setObjectName(QStringLiteral("chkOptOut"));
    // The box stays hidden until setOptOutShown(true).
    chkOptOut->hide();

    // No control takes the focus, so Enter and Esc always reach the dialog itself.
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(btnOK),
                       static_cast<QWidget*>(btnCancel), static_cast<QWidget*>(chkOptOut)}) {
        w->setFocusPolicy(Qt::NoFocus);
    }
    // With no default button, Enter is handled only by keyPressEvent.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, [this] { answer(true); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { answer(false); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { answer(false); });

    // The dialog starts as a question with both buttons; setKind also applies the look and lays
    // out the controls.
    setKind(Kind::Question);
    resize(MinWidth, MinHeight);
}

// "\r\n" and "\n\r" are replaced before a lone '\r', so each pair becomes a single break. For
// example, "a\n\rb" gives "a\nb"; if the lone '\r' were replaced first, it would give "a\n\nb".
QString TfrmMsgDialog::plainLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void TfrmMsgDialog::setKind(Kind kind) {
    kind_ = kind;
    // Question and Notice show "是" and "否"; Info, Warning and Error show a single "关闭".
    const bool twoButtons = kind == Kind::Question || kind == Kind::Notice;
    btnOK->setText(twoButtons ? QStringLiteral("是") : QStringLiteral("关闭"));
    btnCancel->setVisible(twoButtons);
    applyLook();
    placeControls();
}

QString TfrmMsgDialog::LookSheet(const QString& windowName, const QStringList& mainButtons,
                                 const QStringList& otherButtons, bool error) {
    // The window is matched by its object name, so the sheet can serve any borderless window that
    // uses these control names.
    QString sheet = QStringLiteral("#%1 { background-color: white; border: 1px solid rgb(160, 160, 160); }")
                        .arg(windowName);
    sheet += QLatin1String(error ? ErrorTitleBar : NormalTitleBar);
    for (const QString& name : mainButtons) sheet += QString::fromLatin1(MainButton).arg(name);
    for (const QString& name : otherButtons) sheet += QString::fromLatin1(OtherButton).arg(name);
    return sheet;
}

void TfrmMsgDialog::applyLook() {
    setStyleSheet(LookSheet(objectName(), {QStringLiteral("btnOK")}, {QStringLiteral("btnCancel")},
                            kind_ == Kind::Error));
}

void TfrmMsgDialog::setOptOutShown(bool shown) {
    chkOptOut->setVisible(shown);
    placeControls();
}

// isVisibleTo means a box that is checked but hidden never counts as opted out, and the answer is
// right even before the dialog is shown.
bool TfrmMsgDialog::optedOut() const { return chkOptOut->isVisibleTo(this) && chkOptOut->isChecked(); }

// The widest the message text may be: the width of the parent's screen minus ScreenMargin and
// ExtraWidth. For example, a 1920 wide screen gives 1760, and no screen at all gives 1024 - 160 =
// 864. The result is never below MinWidth - ExtraWidth = 279.
int TfrmMsgDialog::widestMessage() const {
    const QWidget* anchor = parentWidget() ? parentWidget() : this;
    const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return qMax(MinWidth - ExtraWidth, available - ScreenMargin - ExtraWidth);
}

void TfrmMsgDialog::prepare(const QString& title, const QString& message) {
    lbTitle->setText(title);
    setWindowTitle(title);
    // Wrapping is turned off first, so sizeHint measures the message on unwrapped lines.
    lbMsg->setWordWrap(false);
    lbMsg->setText(plainLineBreaks(message));

    // The window grows with the message; a message wider than the screen wraps instead, so the
    // buttons stay reachable.
    QSize text = lbMsg->sizeHint();
    const int widest = widestMessage();
    if (text.width() > widest) {
        lbMsg->setWordWrap(true);
        // The height becomes the wrapped height at the capped width.
        text = QSize(widest, lbMsg->heightForWidth(widest));
    }
    lbMsg->resize(text);
    // For example, a 500 by 40 message gives a window 620 wide (500 + 120) and 187 high, since 140
    // is below MinHeight.
    resize(qMax(MinWidth, text.width() + ExtraWidth), qMax(MinHeight, text.height() + ExtraHeight));
    placeControls();
}

bool TfrmMsgDialog::ShowMessage(const QString& title, const QString& message) {
    prepare(title, message);
    // Each call starts at false, so only "是" or Enter makes it return true.
    bFlag_ = false;
    QApplication::beep();
    exec();
    return bFlag_;
}

void TfrmMsgDialog::answer(bool yes) {
    bFlag_ = yes;
    // done ends the loop started by exec in ShowMessage.
    done(yes ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmMsgDialog::placeControls() {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, TitleHeight);
    lbTitle->setGeometry(10, 0, w - 10 - TitleHeight, TitleHeight);
    SpeedButton1->setGeometry(w - TitleHeight, 0, TitleHeight, TitleHeight);

    // The buttons sit BottomMargin above the bottom edge: for a window 187 high, at y = 187 - 12 -
    // 28 = 147.
    const int buttonTop = h - BottomMargin - ButtonHeight;
    if (btnCancel->isVisibleTo(this)) {
        // Two buttons are centred as a pair. For example, a 399 wide window gives left = (399 -
        // 160 - 10) / 2 = 114, so "是" sits at 114 and "否" at 204.
        const int left = (w - 2 * ButtonWidth - ButtonGap) / 2;
        btnOK->setGeometry(left, buttonTop, ButtonWidth, ButtonHeight);
        btnCancel->setGeometry(left + ButtonWidth + ButtonGap, buttonTop, ButtonWidth, ButtonHeight);
    } else {
        // A single button sits at the right margin: x = 399 - 20 - 80 = 299 in a window of the
        // minimum width.
        btnOK->setGeometry(w - RightMargin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    }

    chkOptOut->adjustSize();
    // The opt-out box sits at the left margin, centred on the button row.
    chkOptOut->move(RightMargin, buttonTop + (ButtonHeight - chkOptOut->height()) / 2);

    // The message sits in the middle of the room between title bar and buttons.
    const QSize text = lbMsg->size();
    const int roomTop = TitleHeight;
    const int roomHeight = buttonTop - roomTop;
    // qMax keeps a message taller than the room from rising into the title bar.
    lbMsg->move((w - text.width()) / 2, roomTop + qMax(0, (roomHeight - text.height()) / 2));
}

void TfrmMsgDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter answers "是" and Esc answers "否", whatever control the mouse last used, since no
        // control holds the focus.
        answer(true);
        break;
    case Qt::Key_Escape:
        answer(false);
        break;
    default:
        TfrmBase::keyPressEvent(event);
        return;
    }
    // The key is consumed, so it does not go on to the parent.
    event->accept();
}

void TfrmMsgDialog::resizeEvent(QResizeEvent* event) {
    TfrmBase::resizeEvent(event);
    placeControls();
}

bool TfrmMsgDialog::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other object take the base's path.
    if (watched != Panel1) return TfrmBase::eventFilter(watched, event);
    // The title bar moves the borderless window.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        dragging_ = true;
        // The offset between the cursor and the frame's corner is kept, so the window moves with
        // the cursor without jumping.
        dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The window moves only while a drag started on the panel still holds the left button.
        if (!dragging_ || !(e->buttons() & Qt::LeftButton)) break;
        move(e->globalPosition().toPoint() - dragOffset_);
        return true;
    }
    // A release ends the drag and still reaches the base filter.
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    return TfrmBase::eventFilter(watched, event);
}
