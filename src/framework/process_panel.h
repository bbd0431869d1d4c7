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
    // Pending paint work is done before it returns, so the panel is visible during the work.
    void beginWait(const QString& text);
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
};
