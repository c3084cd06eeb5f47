#include "platform/ListView.h"

#include <QHeaderView>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
}

void ListView::setColumns(const QList<Column>& columns) {
    columns_ = columns;
    setColumnCount(static_cast<int>(columns.size()));
    auto* head = new QTreeWidgetItem;
    for (int i = 0; i < columns.size(); ++i) {
        head->setText(i, columns[i].title);
        head->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
    }
    setHeaderItem(head);
    // A title never cut short: a column is at least as wide as its title needs in the font used.
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, qMax(columns[i].width, header()->sectionSizeHint(i)));
    setViewStyle(style_);
}

void ListView::setViewStyle(ViewStyle style) {
    style_ = style;
    const bool report = style == ViewStyle::Report;
    setHeaderHidden(!report);
    for (int i = 1; i < columnCount(); ++i)
        setColumnHidden(i, !report);
}

QTreeWidgetItem* ListView::addEntry(const QString& caption, const QStringList& subItems) {
    int at = topLevelItemCount();
    // Entries are few: a search from the end keeps equal captions in the order added.
    while (at > 0 &&
           QString::compare(topLevelItem(at - 1)->text(0), caption, Qt::CaseInsensitive) > 0)
        --at;
    auto* item = new QTreeWidgetItem;
    item->setText(0, caption);
    for (int i = 0; i < subItems.size(); ++i)
        item->setText(i + 1, subItems[i]);
    for (int i = 0; i < columns_.size(); ++i)
        item->setTextAlignment(i, columns_[i].alignment | Qt::AlignVCenter);
    insertTopLevelItem(at, item);
    return item;
}

QStringList ListView::captions() const {
    QStringList list;
    for (int i = 0; i < topLevelItemCount(); ++i)
        list << topLevelItem(i)->text(0);
    return list;
}
