#pragma once

#include <QString>

// One cell handed to a spreadsheet writer: nothing, a text or a number.
struct SheetCell {
    enum class Kind { Empty, Text, Number };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    static SheetCell empty() { return {}; }
    static SheetCell ofText(const QString& value) { return {Kind::Text, value, 0}; }
    static SheetCell ofNumber(double value) { return {Kind::Number, {}, value}; }

    bool isEmpty() const { return kind == Kind::Empty; }
};
