#pragma once

#include "framework/base_window.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

// The borderless message dialog behind every message of the program: a white window with a
// draggable title bar (title and "X"), the message, and the buttons "是" and "否".
// Its answer bFlag is true for "是" or Enter, false for "否", "X" or Esc.
class TfrmMsgDialog : public TfrmBase {
    Q_OBJECT
public:
    // How the buttons and the title bar look for each message function.
    enum class Kind { Info, Warning, Error, Question, Notice };

    static constexpr int MinWidth = 399;
    static constexpr int MinHeight = 187;
    static constexpr int ExtraWidth = 120;
    static constexpr int ExtraHeight = 100;

    explicit TfrmMsgDialog(QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return kind_; }

    // Sets title and message and sizes the window to the message, without showing it.
    void prepare(const QString& title, const QString& message);
    // prepare, the default beep, modal show; answers bFlag.
    bool ShowMessage(const QString& title, const QString& message);

    bool bFlag() const { return bFlag_; }

    // The check box "不再提示" at the lower left, for questions the user may silence.
    void setOptOutShown(bool shown);
    bool optedOut() const;

    // The look of these dialogs for another borderless window named windowName: white with a
    // grey border, the title bar Panel1 (lbTitle, SpeedButton1 "X"), the main buttons blue and
    // the others grey.
    static QString LookSheet(const QString& windowName, const QStringList& mainButtons,
                             const QStringList& otherButtons, bool error = false);

    // Line breaks arrive as "\n", "\r\n" or "\n\r" (some prompts are written that way);
    // all become "\n".
    static QString plainLineBreaks(QString text);

    QFrame* Panel1 = nullptr;
    QLabel* lbTitle = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* lbMsg = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QCheckBox* chkOptOut = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(bool yes);
    void placeControls();
    void applyLook();
    int widestMessage() const;

    Kind kind_ = Kind::Question;
    bool bFlag_ = false;
    QPoint dragOffset_;
    bool dragging_ = false;
};
