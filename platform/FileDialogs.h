#pragma once

#include <QString>

class QWidget;

// Every file dialog of the program goes through here; a test sets the next answer in advance.
namespace FileDialogs {

// A picture file to open (every picture format the program reads); empty when cancelled.
QString openPicture(QWidget* parent, const QString& caption = {});
// Any file to open, with a filter such as "PDF (*.pdf)"; empty when cancelled.
QString openFile(QWidget* parent, const QString& caption, const QString& filter);

// A file to save, starting at the suggested path (folder and name) with a filter such as
// "PDF (*.pdf)"; asks before replacing an existing file; empty when cancelled.
QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                 const QString& filter);
// The path the last save dialog suggested (also when a test answered in its place).
QString lastSuggestion();

// The next dialog returns this path (an empty text: cancelled) instead of showing itself.
void setNextAnswer(const QString& path);
bool hasNextAnswer();
void clearNextAnswer();

} // namespace FileDialogs
