#pragma once

#include <QString>

// The page a paged list shows: the 0-based page index and the texts of the paging bar. Loading
// the page is the caller's; this class only decides whether a move happens.
class PagingState {
public:
    int pageIndex() const { return pageIndex_; }

    // Back to the first page.
    void reset() { pageIndex_ = 0; }
    // One page back; false (nothing changes) on the first page.
    bool previous();
    // One page forward; false when the current page holds no row, so an empty page past the
    // end is reached once and forward paging stops there.
    bool next(bool currentPageHasRows);

    QString pageLabel() const { return PageLabel(pageIndex_); }

    static QString PageLabel(int pageIndex);  // "第" + (pageIndex + 1) + "页"
    static QString TotalLabel(int pageSize);  // "每页" + pageSize + "条"
    static QString CountLabel(int rows);      // "当前" + rows + "条"

private:
    int pageIndex_ = 0;
};

// The answer typed into the page-size box, judged.
struct PageSizeAnswer {
    enum class Kind {
        Blank,        // nothing typed: the command ends
        Accepted,     // a whole number of at least 1
        NotPositive,  // 0 or less: refused with kNotPositiveText
        NotNumber,    // no whole number: refused with "设置错误：" + error
    };
    Kind kind = Kind::Blank;
    int size = 0;
    QString error;

    // The message to show for a refused answer (empty otherwise).
    QString message() const;

    static PageSizeAnswer parse(const QString& typed);
};

// Texts of the page-size box.
inline constexpr char kPageSizeCaption[] = "修改页记录";
QString PageSizePrompt();
inline constexpr char kPageSizeNotPositiveText[] = "请输入一个大于1的整数";
