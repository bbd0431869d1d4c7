#pragma once

#include <QMap>
#include <QStringList>
#include <QVector>

#include "framework/base_info_input_page.h"
#include "masterdata/rules/record_editor.h"

class QCheckBox;
class QLabel;
class Tdm;

// One input of a master-data input page: its label at (row, col) of the input grid below the
// key, the input beside it.
struct RecordInput {
    enum class Kind {
        Line,      // a line edit
        Mnemonic,  // a line edit filled with the mnemonic of every change of the name
        Choice,    // a drop-down list; typing is blocked, only the list chooses
        Category,  // read-only, its button opens the category picker of the record's class table
        Employee,  // its button puts the trimmed name chosen in the employee picker
        Date,      // a date picker, initially today
        Memo,      // several lines
    };
    QString column;      // "CUSNAME"
    QString objectName;  // "edtName"
    QString caption;
    Kind kind = Kind::Line;
    int row = 0;
    int col = 0;
    int span = 1;        // grid columns of the input
    QStringList items;   // of a Choice; the first is chosen initially
    int maxLength = 0;   // 0: the box's own
    bool titled = true;  // the label takes the list column's title of its column
    bool readOnly = false;

    static RecordInput At(const char* column, const char* objectName, const char* caption, Kind kind, int row,
                          int col) {
        RecordInput in;
        in.column = QString::fromLatin1(column);
        in.objectName = QString::fromLatin1(objectName);
        in.caption = QString::fromUtf8(caption);
        in.kind = kind;
        in.row = row;
        in.col = col;
        return in;
    }
};

// How a master-data input page shows its record: the inputs and the optional commands, placed
// in row 0 beside the key.
struct RecordEditLayout {
    const RecordDescription* record = nullptr;
    QString objectName;   // "frmEditCustom"
    QString caption;      // "往来单位资料"
    QString codeCaption;  // label of the key; empty: "编码"
    int codeMaxLength = 0;
    QVector<RecordInput> inputs;
    // "自动编码" where the record has automatic codes.
    QString autoCodeCaption;
    int autoCodeCol = 2;
    int autoCodeSpan = 1;
    // The key change button (edit mode only) and its input box; empty: none.
    QString keyChangeCaption;
    int keyChangeCol = 2;
    QString keyChangeTitle;
    QString keyChangePrompt;
    // The default box where the record keeps a default.
    QString defaultCaption;
    int defaultRow = 0;
    int defaultSpan = 1;
    // The input focused after an add took a code and after a row was loaded; empty: none.
    QString focusColumn;
};

// The master-data input page of the trading-partner, employee and warehouse pages: builds its
// inputs from the layout, moves values between them and the RecordEditor, and runs the optional
// commands (automatic codes, key change, default). One add (several inserts in a row) or one edit.
class TfrmRecordEdit : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    TfrmRecordEdit(Tdm& dm, RecordEditLayout layout, QWidget* parent = nullptr);

    // Add and edit as the list page calls them: prepare, then show modally.
    void AddRecord() override;
    void EditRecord(const QString& key) override;
    // The preparing halves, without showing the page.
    void PrepareAdd();
    bool PrepareEdit(const QString& key);

    bool CheckInput() override;
    bool SaveNewRecord() override;
    bool SaveChangedRecord() override;

    // The automatic-code box toggled: the option is written and the code filled or emptied.
    void AutoCodeToggled(bool on);
    // The key change button ("修改编码", "修改名称").
    void ChangeKeyClick();
    // Labels from the list page's column titles (field name in upper case -> title).
    void ApplyColumnCaptions(const QMap<QString, QString>& titles);

    RecordValues values() const;

    QCheckBox* btnAutoCode = nullptr;
    QPushButton* btnEditCode = nullptr;
    QCheckBox* btnDefault = nullptr;

protected:
    // The input of a column, as built from the layout; nullptr for none.
    template <class Widget>
    Widget* input(const QString& column) const {
        return qobject_cast<Widget*>(inputs_.value(column));
    }

private:
    void addInput(const RecordInput& in);
    void fill(const RecordValues& r);
    void takeAutoCode();
    void focusColumn(const QString& column);

    RecordEditLayout layout_;
    const RecordDescription& record_;
    RecordEditor editor_;
    QString originalKey_;
    QMap<QString, QWidget*> inputs_;  // by column
    QMap<QString, QLabel*> labels_;   // by column, the titled ones
};
