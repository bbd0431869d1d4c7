#include "framework/base_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

TfrmBase::TfrmBase(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void TfrmBase::applyHandCursor(QWidget* root) {
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) b->setCursor(Qt::PointingHandCursor);
}

void TfrmBase::limitComboWidths(QWidget* root) {
    const QScreen* screen = root->screen() ? root->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() / 3 : 340;
    const auto boxes = root->findChildren<QComboBox*>();
    for (QComboBox* box : boxes) {
        if (box->sizeAdjustPolicy() == QComboBox::AdjustToMinimumContentsLengthWithIcon) continue;
        if (box->sizeHint().width() <= most) continue;
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }
}

bool TfrmBase::focusNextControl() {
    QWidget* start = focusWidget();
    if (!start || !isAncestorOf(start)) start = this;
    // The focus chain runs through the whole top-level window; a page embedded in the main
    // window keeps the focus among its own controls.
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        if (w == this || !isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (!w->isEnabled() || !w->isVisibleTo(this) || w->focusProxy()) continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void TfrmBase::showEvent(QShowEvent* event) {
    // Pages build their controls after this constructor has run, so the cursors are set here.
    applyHandCursor(this);
    limitComboWidths(this);
    QDialog::showEvent(event);
}

void TfrmBase::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (enter && !modified && enterMovesFocus_) {
        focusNextControl();
        event->accept();
        return;
    }
    // Esc closes a window of its own; a page embedded in another window is not rejected by it.
    if (event->key() == Qt::Key_Escape && !isWindow()) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
