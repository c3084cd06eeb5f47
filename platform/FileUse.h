#pragma once

#include <QString>

// Who works on a file. Every program that works on a file holds a shared lock on a companion
// file beside it (the file's name followed by "-uso"); a program that must be alone with the file
// (to replace it) turns its lock exclusive, which succeeds only while no other program holds one,
// and keeps every newcomer waiting until it shares again. The holders in one process share one
// lock: a process is one program, whatever number of connections it opens.
//
// Where the system has no such locks (Windows), nothing is held and becomeSole() succeeds; there
// the system itself refuses to replace a file that another program keeps open.
class FileUse {
public:
    // Takes the shared lock, waiting up to waitMs while another program is alone with the file.
    // A companion file that cannot be made leaves the use unannounced (held() is false then).
    explicit FileUse(const QString& file, int waitMs = 0);
    ~FileUse();
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;

    // Whether the use is announced.
    bool held() const { return held_; }
    // Whether another program was alone with the file for the whole wait.
    bool keptOut() const { return keptOut_; }
    // Turns this process's lock exclusive; false while another program holds the file. An
    // unannounced use can tell nothing of others and answers true.
    bool becomeSole();
    // Back to a shared lock (also when this goes).
    void share();

    // The companion file of a file.
    static QString companionOf(const QString& file);

private:
    QString key_;
    bool held_ = false;
    bool keptOut_ = false;
    bool sole_ = false;
};
