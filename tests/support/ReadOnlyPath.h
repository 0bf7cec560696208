#pragma once

#include <QFileDevice>
#include <QString>

// Takes write access away from a file or a folder while it lives. An ordinary
// user loses it through the mode bits; root writes whatever they say, so for
// root the immutable attribute (chattr +i) is tried as well. refusesWrites()
// tells whether writing really fails now; a test that needs a read-only file
// has to find another way when it does not.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    bool refusesWrites() const;

private:
    QString path_;
    QFileDevice::Permissions permissions_;
    bool immutable_ = false;
};
