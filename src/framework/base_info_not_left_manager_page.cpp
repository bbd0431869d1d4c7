/*
 * The same list page as its base, with the category button btnClass hidden.
 */
#include "framework/base_info_not_left_manager_page.h"

#include <QToolButton>

TfrmBaseBaseInfoNotLeftManager::TfrmBaseBaseInfoNotLeftManager(Tdm& dm, QWidget* parent)
    : TfrmBaseBaseInfoManager(dm, parent) {
    btnClass->hide();
}
