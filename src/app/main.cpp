#include <QApplication>

#include "app/startup.h"
#include "core/session_state.h"
#include "framework/dialog_prompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));

    // Every message, question and wait panel of the program goes through the dialogs.
    DialogPrompter dialogs;
    setPrompter(&dialogs);

    int code = 0;
    {
        Startup startup(SessionState::instance());
        code = startup.run();
    }
    setPrompter(nullptr);
    return code;
}
