#include "framework/base_info_not_left_manager_page.h"

#include <QToolButton>

TfrmBaseBaseInfoNotLeftManager::TfrmBaseBaseInfoNotLeftManager(QWidget* parent)
    : TfrmBaseBaseInfoManager(parent) {
    btnClass->hide();
}
