/*
 * Upper-cases a line edit's text on every user edit, keeping the cursor where it was.
 */
#include "platform/UpperCase.h"

#include <QLineEdit>

void forceUpperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(qMin(cursor, static_cast<int>(upper.size())));
        // setText clears the modified flag, so it is set again here.
        edit->setModified(true);
    });
}
