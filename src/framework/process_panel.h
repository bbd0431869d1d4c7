#pragma once

#include <QList>
#include <QPointer>

#include "framework/base_window.h"

class QLabel;

// The wait panel shown while long work runs: a small window that is not modal, centred over
// the window the user works in, with a caption ("下载数据" unless told otherwise) and the text
// Label1. Work started inside other work nests: one panel stays up, shows the innermost text and
// goes back to the outer text when the inner work ends; the last end closes and frees it.
class TfrmProcess : public TfrmBase {
    Q_OBJECT
public:
    static const QString DefaultCaption;
    static const QString DefaultText;

    explicit TfrmProcess(QWidget* parent = nullptr);

    // Shows the panel; a text that is not empty after trimming replaces the label first.
    // It returns once the panel is on the screen with its text drawn (the work that follows may
    // block the thread that draws), or after kShowWaitMs at most.
    void beginWait(const QString& text);
    static constexpr int kShowWaitMs = 500;
    // Closes and frees the panel.
    void EndWait();
    void setText(const QString& text);
    QString text() const;

    QLabel* Label1 = nullptr;

    // The nested wait of the whole program.
    static void enter(const QString& caption, const QString& text);
    static void changeText(const QString& text);
    static void leave();
    static int depth();
    // A message box is about to open: the panel goes off the screen so it does not stand empty
    // behind the message; the wait goes on, and the next text or inner wait shows it again.
    static void hideForMessage();
    // The panel on screen, or nullptr.
    static TfrmProcess* current();

private:
    struct Level {
        QString caption;
        QString text;
    };
    static void showLevel();
    static QList<Level>& levels();
    static QPointer<TfrmProcess>& panel();

    void centre();
    void paintNow();
    // Sends what the window system still holds back (a hide, a drawn image) without input events.
    static void flushWindowSystem();
};
