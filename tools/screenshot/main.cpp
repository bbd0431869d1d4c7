// ximo-screenshot <program folder> <picture.png> [<what> [<account set>]]
//
// Copies the template account set of the program folder (or the given account set) into a
// temporary program folder, logs in as the built-in operator with the empty password of a fresh
// account set, shows the main window over the whole screen and saves a PNG picture. <what> is a
// home page tab 0..3 (default 2), or "page:<menu entry>" for the main window with that page open
// (mmSXCH: the issue bill list, mmViewStock: the stock view), "editor" for a new issue bill in
// its editor at the size it opens with, "goods-editor" for the goods editor dialog adding an item,
// or "partner-editor", "employee-editor", "warehouse-editor" for those input pages adding a record.

#include <langinfo.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

#include "access/rules/login_service.h"
#include "app/main_window.h"
#include "app/startup_environment.h"
#include "bills/issue_bill_editor.h"
#include "masterdata/employee_edit_page.h"
#include "masterdata/goods_edit_page.h"
#include "masterdata/partner_edit_page.h"
#include "masterdata/warehouse_edit_page.h"
#include "masterdata/rules/goods_store.h"
#include "core/prompter.h"
#include "core/recording_prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "ximo-screenshot: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// Lets the window lay itself out and paint.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) return fail(QStringLiteral("usage: ximo-screenshot <program folder> <picture.png> [tab]"));
    const QString programDir = args.at(1);
    const QString picture = args.at(2);

    // A message would wait for a click nobody gives: messages are recorded and printed instead, a
    // question fails the run.
    RecordingPrompter messages;
    setPrompter(&messages);
    startup_environment::applyApplicationLook();
    startup_environment::installQtTranslations();
    startup_environment::applyFixedLocale();

    QTemporaryDir folder;
    if (!folder.isValid()) return fail(QStringLiteral("cannot make a temporary folder"));
    QDir().mkpath(folder.path() + QStringLiteral("/data"));
    const QString account = folder.path() + QStringLiteral("/data/shot.FDB");
    const QString source = args.size() > 4 ? args.at(4) : programDir + QStringLiteral("/data/xmSale.FDB");
    if (!QFile::copy(source, account))
        return fail(QStringLiteral("no template account set in ") + programDir + QStringLiteral("/data"));
    QFile::setPermissions(account, QFile::ReadOwner | QFile::WriteOwner);

    SessionState& session = SessionState::instance();
    session.setAppPath(folder.path());
    session.DBType = kDBTypeStandalone;
    session.CurDBName = QStringLiteral("shot");
    int code = 0;
    {
        Tdm dm(session);
        try {
            dm.ConnToLocalFireBird();
            dm.InitVar();
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        const QString what = args.size() > 3 ? args.at(3) : QString();
        bool isTab = false;
        const int tab = what.toInt(&isTab);
        if (isTab) session.iDefaultUI = tab;
        if (LoginService(dm).login(QStringLiteral("管理员"), QString()) != LoginService::Result::LoggedIn) {
            return fail(QStringLiteral("the built-in operator could not log in"));
        }
        session.HelpTip = false;
        session.iShowWarning = false;
        {
            TfrmMain main(session, &dm);
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            main.setGeometry(screen);
            main.show();
            settle();
            main.setGeometry(screen);
            settle();
            QWidget* shown = &main;
            std::unique_ptr<TfrmSXCHBill> editor;
            std::unique_ptr<TfrmEditSp> goodsEditor;
            std::unique_ptr<QDialog> recordEditor;
            if (what.startsWith(QLatin1String("page:"))) {
                main.openMenuPage(what.mid(5));
                settle();
            } else if (what == QLatin1String("editor")) {
                editor = std::make_unique<TfrmSXCHBill>(dm, nullptr, &main);
                editor->AddRecord();
                editor->show();
                settle();
                shown = editor.get();
            } else if (what == QLatin1String("goods-editor")) {
                goodsEditor = std::make_unique<TfrmEditSp>(dm, dm.sharedQuery(GoodsStore::SharedQueryName()), &main);
                goodsEditor->PrepareAdd();
                goodsEditor->show();
                settle();
                shown = goodsEditor.get();
            } else if (what == QLatin1String("partner-editor")) {
                auto page = std::make_unique<TfrmEditCustom>(dm, &main);
                page->PrepareAdd();
                recordEditor = std::move(page);
            } else if (what == QLatin1String("employee-editor")) {
                auto page = std::make_unique<TfrmEditEmployee>(dm, &main);
                page->PrepareAdd();
                recordEditor = std::move(page);
            } else if (what == QLatin1String("warehouse-editor")) {
                auto page = std::make_unique<TfrmEditCkInfo>(dm, &main);
                page->PrepareAdd();
                recordEditor = std::move(page);
            }
            if (recordEditor) {
                recordEditor->show();
                settle();
                shown = recordEditor.get();
            }
            if (!shown->grab().save(picture, "PNG"))
                code = fail(QStringLiteral("cannot write ") + picture);
            else
                std::printf("%s %dx%d\n", picture.toLocal8Bit().constData(), shown->width(), shown->height());
        }
    }
    for (const QString& line : messages.transcript()) std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    setPrompter(nullptr);
    return code;
}
