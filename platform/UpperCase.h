#pragma once

class QLineEdit;

// Makes an edit show and hold upper-case text whatever is typed or pasted; the edit still counts
// as changed by the user.
void forceUpperCase(QLineEdit* edit);
