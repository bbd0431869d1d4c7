#pragma once

#include "framework/base_window.h"

class QLabel;

// A tab page for a page that this build does not contain yet: its caption and a short note.
// It behaves as any page: one instance, closes with its tab.
class PlaceholderPage : public TfrmBase {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& caption, QWidget* parent = nullptr);

    QLabel* lbNote = nullptr;
};
