#pragma once

#include "rendalo/revenue/AnnualLimit.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

#include <optional>

// The annual limit monitor: the year's revenue so far, the limit that applies to the year, the
// share of it used as a bar (green below 80 %, amber up to the limit, red above it), the
// projection to December at the year's pace and the band the business is in.
class LimitPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit LimitPanel(QWidget* parent = nullptr);

    QLabel* LBlimReceita;
    QLabel* LBlimLimite;
    QLabel* LBlimProjecao;
    QLabel* LBlimFaixa;
    QProgressBar* PBlimite;

    // Shows the year's figures.
    void showStatus(const LimitStatus& status);
    // Shows no figures (the year could not be read).
    void clearStatus();
    // The figures shown; none after clearStatus.
    const std::optional<LimitStatus>& status() const { return status_; }

    // The colours of the three shares.
    static QColor colourOf(LimitColour colour);

private:
    std::optional<LimitStatus> status_;
};
