#pragma once

#include <QStringList>

#include "core/prompter.h"

class QWidget;

// The Prompter of the running program: messages in the borderless message dialog, input and
// password boxes, file, folder and printer choosers in Chinese, and the wait panel.
// Every dialog opens over the window the user works in.
class DialogPrompter : public Prompter {
public:
    void showInfo(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool askYesNoOptOut(const QString& text, bool& optOut) override;
    void showNotice(const QString& caption, const QString& text) override;
    bool inputText(const QString& caption, const QString& label, QString& value) override;
    bool inputPassword(const QString& caption, const QString& label, QString& value) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString folderName(const QString& caption, const QString& dir) override;
    QString choosePrinter(const QString& current) override;
    void beginWait(const QString& caption, const QString& text) override;
    void setWaitText(const QString& text) override;
    void endWait() override;

    // The window dialogs open over: the active modal window, else the active window,
    // never the wait panel.
    static QWidget* dialogParent();

protected:
    // The printers of the system; a seam for tests.
    virtual QStringList availablePrinters() const;

private:
    bool inputBox(const QString& caption, const QString& label, QString& value, bool password);
};
