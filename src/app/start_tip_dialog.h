#pragma once

#include <QDialog>

class QCheckBox;

// The start tips window "提示": the four steps of working with the program. Checking
// "以后不再提示这个窗口" turns the window off in SysSet.ini when it closes.
class TfrmStartTip : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStartTip(const QString& sysSetPath, QWidget* parent = nullptr);

    QCheckBox* cbNoMore = nullptr;

protected:
    void done(int result) override;

private:
    QString sysSetPath_;
};
