#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include "core/prompter.h"

// Raised when a question arrives and no answer was queued for it.
class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A Prompter without windows: records every call in order and answers questions from queues
// filled beforehand. A question with an empty queue is recorded, listed in unexpected() and
// raises UnexpectedPrompt, so a missing answer can never pass for "no" or "cancel" unnoticed.
class ScriptedPrompter final : public Prompter {
public:
    enum class Kind {
        Info,
        Warning,
        Error,
        Question,
        Notice,
        Input,
        Password,
        OpenFile,
        SaveFile,
        Folder,
        Printer,
    };

    struct Call {
        Kind kind;
        QString caption;
        QString text;    // the message, or the prompt of an input box, or the start folder of a chooser
        QString detail;  // default value of an input box, filter of a file chooser, current printer
    };

    // Answers, consumed in order per kind of question.
    void answerYesNo(bool yes) { yesNo_.enqueue(yes); }
    // The "不再提示" box of the next question that offers it (unticked when none is queued).
    void answerOptOut(bool ticked) { optOuts_.enqueue(ticked); }
    void answerInput(const QString& value) { inputs_.enqueue(value); }
    void cancelInput() { inputs_.enqueue(std::nullopt); }
    void answerPassword(const QString& value) { passwords_.enqueue(value); }
    void cancelPassword() { passwords_.enqueue(std::nullopt); }
    // An empty path answers as a cancelled chooser.
    void answerOpenFile(const QString& path) { openFiles_.enqueue(path); }
    void answerSaveFile(const QString& path) { saveFiles_.enqueue(path); }
    void answerFolder(const QString& path) { folders_.enqueue(path); }
    void answerPrinter(const QString& name) { printers_.enqueue(name); }

    const QList<Call>& calls() const { return calls_; }
    // The texts of all calls in order, handy for comparing a whole dialogue at once.
    QStringList texts() const;
    // "caption: text" of all calls in order.
    QStringList transcript() const;
    QList<Call> callsOf(Kind kind) const;
    bool hasText(const QString& text) const;
    // Questions that found no queued answer.
    const QStringList& unexpected() const { return unexpected_; }
    // Answers that were queued but never asked for.
    int unusedAnswers() const;
    void clear();

    // Wait panel state: how deep the panel is nested now, and every text it was given.
    int waitDepth() const { return waitDepth_; }
    const QStringList& waitTexts() const { return waitTexts_; }

    void showInfo(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool askYesNoOptOut(const QString& text, bool& optOut) override;
    void showNotice(const QString& caption, const QString& text) override;
    bool inputText(const QString& caption, const QString& label, QString& value) override;
    bool inputPassword(const QString& caption, const QString& label, QString& value) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString folderName(const QString& caption, const QString& dir) override;
    QString choosePrinter(const QString& current) override;
    void beginWait(const QString& caption, const QString& text) override;
    void setWaitText(const QString& text) override;
    void endWait() override;

    static QString captionOf(Kind kind);
    static QString kindName(Kind kind);

private:
    template <typename T>
    T take(QQueue<T>& queue, const Call& call);
    bool answerBox(QQueue<std::optional<QString>>& queue, const Call& call, QString& value);

    QList<Call> calls_;
    QStringList unexpected_;
    QQueue<bool> yesNo_;
    QQueue<bool> optOuts_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<std::optional<QString>> passwords_;
    QQueue<QString> openFiles_;
    QQueue<QString> saveFiles_;
    QQueue<QString> folders_;
    QQueue<QString> printers_;
    int waitDepth_ = 0;
    QStringList waitTexts_;
};

// Installs a prompter for the life of the object and puts the previous one back afterwards.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter& p) : previous_(&prompter()) { setPrompter(&p); }
    ~ScopedPrompter() { setPrompter(previous_); }
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};
