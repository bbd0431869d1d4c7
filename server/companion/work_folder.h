#pragma once

#include <QString>
#include <QStringList>

// The service's own folder inside the configured work folder, "ximo-companion-<pid>", which holds
// every temporary file of its backups (snapshots, database images, streams being sent). It is removed
// with all it holds when the service ends; a folder left by a service that was killed (its process no
// longer exists) is removed when the next one starts.
class WorkFolder {
public:
    explicit WorkFolder(const QString& parent);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }
    // The folders of ended services removed at start-up.
    const QStringList& removedLeftovers() const { return removed_; }

private:
    QString path_;
    QString error_;
    QStringList removed_;
};
