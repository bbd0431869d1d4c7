#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <functional>

#include "app/main_window.h"
#include "core/session_state.h"

// A main window (without a database unless one is given) whose modal dialogs are answered by the
// test: onModal gets each dialog shown; without it the dialog is rejected. The exit backup is
// only counted.
class ScriptedMainWindow : public TfrmMain {
public:
    explicit ScriptedMainWindow(SessionState& session, Tdm* dm = nullptr) : TfrmMain(session, dm) {}

    std::function<void(QDialog&)> onModal;
    QStringList modalTitles;
    int backups = 0;

    QStringList tabTexts() const {
        QStringList texts;
        for (int i = 0; i < MainPage->count(); ++i) texts << MainPage->tabText(i);
        return texts;
    }
    QString activeTab() const { return MainPage->tabText(MainPage->currentIndex()); }
    bool stripShown() const { return !MainPage->isHidden(); }
    // Lets deferred deletes of closed pages happen.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    using TfrmMain::firstPaint;

protected:
    int runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        if (onModal) onModal(dialog);
        else dialog.reject();
        return dialog.result();
    }
    void exitBackup() override { ++backups; }
};
