#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>

// The on-screen number pad of the bill editors (pnlKeyBorad): digits, point, minus, backspace and
// Enter, sent as key presses to a target widget (the line grid). "X" hides it; it can be dragged.
class BillNumberPad : public QFrame {
    Q_OBJECT
public:
    explicit BillNumberPad(QWidget* parent = nullptr);
    void setTarget(QWidget* target) { target_ = target; }

signals:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void send(int key, const QString& text);

    QPointer<QWidget> target_;
    QPoint dragOffset_;
};
