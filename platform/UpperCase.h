#pragma once

#include <QValidator>

class QLineEdit;

// Makes an edit show and hold upper-case text whatever is typed or pasted.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Installs the upper-case rule on an edit.
void forceUpperCase(QLineEdit* edit);
