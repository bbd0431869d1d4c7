#pragma once

#include <QElapsedTimer>
#include <QString>

// A one-line progress display on stderr: "<stage> done/total (pct) seconds", redrawn at most
// five times a second, closed with a line break when the stage ends.
class Progress {
public:
    Progress() { total_.start(); }
    void begin(const QString& stage, qint64 count);
    void advance(qint64 by = 1);
    void end();
    double totalSeconds() const { return total_.elapsed() / 1000.0; }

private:
    void draw(bool final);

    QString stage_;
    qint64 count_ = 0;
    qint64 done_ = 0;
    QElapsedTimer stageTimer_;
    QElapsedTimer total_;
    qint64 lastDraw_ = -1000;
};
