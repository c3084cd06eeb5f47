/*
 * Binds a QTableView to a DatasetModel so that the grid's current row follows the dataset's
 * current row and a click moves the dataset. setDataSource must come before setColumns and
 * setWritable, because both work through source_. setColumns hands the column list to the model
 * and sizes the columns. fitColumns measures each column's widest texts, then takes width from
 * yielding columns until the grid fits its viewport, and runs again on each model reset and
 * viewport resize. When a text no longer fits its column, it is shown in full in a tooltip.
 */
#include "rendalo/data/DBGrid.h"

#include "platform/BrFormat.h"
#include "platform/Messages.h"
#include "rendalo/data/Dataset.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>

// A new grid is read-only: whole rows are selected, one at a time, and no cell opens an editor
// until setWritable(true).
DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
        Dataset* dataset = source_ ? source_->dataset() : nullptr;
        if (!dataset || !index.isValid())
            return;
        // A row being inserted is on no row of the grid; a row being edited keeps the grid on it.
        const bool elsewhere =
            dataset->state() == Dataset::State::Insert ||
            (dataset->state() == Dataset::State::Edit && index.row() != dataset->recNo());
        // Moves the selection back to the dataset's row instead, so the grid never shows a row
        // other than the one being edited.
        if (elsewhere) {
            selectCurrent();
            return;
        }
        // cellClicked is emitted only when guarded returns true for the move.
        if (guarded([&] { dataset->moveTo(index.row()); }))
            emit cellClicked(index);
    });
}

void DBGrid::setDataSource(DatasetModel* source) {
    source_ = source;
    setModel(source);
    // setModel makes a new selection model, so this connection has to be made after it on every
    // call.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Only a change of column counts: moving up or down within one column emits
                // nothing.
                if (writable() && before.isValid() && now.column() != before.column())
                    emit columnExited(before.column());
            });
    Dataset* dataset = source->dataset();
    connect(dataset, &Dataset::currentChanged, this, &DBGrid::selectCurrent);
    // A reset can change both the texts and the row count, so the widths and the selected row are
    // worked out again.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        selectCurrent();
    });
}

void DBGrid::setWritable(bool writable) {
    if (!source_)
        return;
    // The index is read before setEditable changes the model, and set again afterwards, so the
    // user keeps the same cell when the selection switches between rows and cells.
    const QModelIndex current = currentIndex();
    source_->setEditable(writable);
    setEditTriggers(writable ? AllEditTriggers : NoEditTriggers);
    setSelectionBehavior(writable ? SelectItems : SelectRows);
    if (current.isValid())
        setCurrentIndex(source_->index(current.row(), current.column()));
    selectCurrent();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // An open editor gets Enter as usual, so that Enter still commits the typed text. Example with
    // 3 columns: from column 2, (2 + 1) % 3 gives column 0.
    if (enter && enterMovesColumn_ && state() != EditingState && model()) {
        const QModelIndex current = currentIndex();
        const int columns = model()->columnCount();
        if (current.isValid() && columns > 0)
            setCurrentIndex(model()->index(current.row(), (current.column() + 1) % columns));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::setColumns(const QList<Column>& columns) {
    columns_ = columns;
    QList<DatasetModel::Column> modelColumns;
    for (const Column& c : columns)
        modelColumns << DatasetModel::Column{c.field, c.title, c.alignment};
    // source_ is dereferenced without a check, so setDataSource must have been called first.
    source_->setColumns(modelColumns);
    fitColumns();
}

QStringList DBGrid::widestTexts(int column) const {
    if (column < 0 || column >= columns_.size())
        return {};
    const Column& c = columns_[column];
    // The title always comes first; neededWidth skips it because the header's size hint already
    // measures it.
    QStringList texts{c.title};
    Dataset* dataset = source_ ? source_->dataset() : nullptr;
    if (!dataset || c.field.isEmpty())
        return texts;
    const QString format = dataset->displayFormat(c.field);
    switch (dataset->fieldKind(c.field)) {
    case FieldKind::Money: {
        // The widest amount the header names, in the money type's own units.
        const Money widest = Money::fromUnits(99999999999LL * (Money::Scale / 100));
        texts << widest.format(QStringLiteral("###,###,###0.00")) << widest.toString();
        if (!format.isEmpty())
            texts << widest.format(format);
        break;
    }
    case FieldKind::Date: {
        // A two-digit day and month, so that no date in this format is wider.
        const QDateTime widest(QDate(2026, 12, 12), QTime(0, 0));
        texts << (format.isEmpty() ? br::date(widest.date()) : widest.toString(format));
        break;
    }
    default:
        break;
    }
    return texts;
}

int DBGrid::cellWidthFor(const QString& text) const {
    // The item's text margins on both sides and the grid line at the cell's right.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The 2 extra pixels cover the cell's padding beyond the focus margins.
    return fontMetrics().horizontalAdvance(text) + 2 * margin + (showGrid() ? 1 : 0) + 2;
}

int DBGrid::neededWidth(int column) const {
    const QStringList texts = widestTexts(column);
    // The width the column asks for is a floor; the header and each value text can only widen it.
    int width = columns_[column].width;
    if (column < horizontalHeader()->count())
        width = qMax(width, horizontalHeader()->sectionSizeHint(column));
    for (int i = 1; i < texts.size(); ++i)
        width = qMax(width, cellWidthFor(texts[i]));
    return width;
}

void DBGrid::fitColumns() {
    if (columns_.isEmpty() || !model())
        return;
    QList<int> widths;
    int total = 0;
    for (int i = 0; i < columns_.size(); ++i) {
        widths << neededWidth(i);
        total += widths.last();
    }
    // Example: needed widths 100, 200 and 80 make 380 in a 300-pixel viewport, so excess is 80. If
    // only column 1 yields, and its least width is 60, it gives min(80, 140) = 80 and ends at 120.
    int excess = total - viewport()->width();
    for (int i = 0; i < columns_.size() && excess > 0; ++i) {
        // Yielding columns give width in column order; a later one gives only what an earlier one
        // could not.
        if (!columns_[i].yields)
            continue;
        // A yielding column never goes below its title's width or 40 pixels, so the columns can
        // still overflow the viewport.
        const int least = qMax(horizontalHeader()->sectionSizeHint(i), 40);
        const int given = qMin(excess, qMax(0, widths[i] - least));
        widths[i] -= given;
        excess -= given;
    }
    for (int i = 0; i < columns_.size(); ++i)
        setColumnWidth(i, widths[i]);
}

bool DBGrid::elided(const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Measured with the same formula as fitColumns, so a text is reported as cut exactly when its
    // column was made narrower than that text needs.
    return !text.isEmpty() && cellWidthFor(text) > columnWidth(index.column());
}

bool DBGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const bool yielding = std::any_of(columns_.cbegin(), columns_.cend(),
                                          [](const Column& c) { return c.yields; });
        // The base class handles the resize first, so fitColumns reads the new viewport width.
        const bool handled = QTableView::viewportEvent(event);
        if (yielding)
            fitColumns();
        return handled;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && elided(index)) {
            QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(),
                               viewport(), visualRect(index));
            // Returning true consumes the event, so the model's own tooltip does not replace the
            // full text.
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

void DBGrid::selectCurrent() {
    Dataset* dataset = source_ ? source_->dataset() : nullptr;
    // No row is selected before any rows are read, or while the dataset has no current row.
    if (!dataset || !dataset->rowsRead() || dataset->recNo() < 0)
        return;
    // The current column is kept; with no current cell it is -1, and qMax turns it into column 0.
    const QModelIndex index = source_->index(dataset->recNo(), qMax(0, currentIndex().column()));
    // Setting an index equal to the current one would cause a pointless currentChanged, so only a
    // change of row moves it.
    if (index.isValid() && currentIndex().row() != index.row())
        setCurrentIndex(index);
}
