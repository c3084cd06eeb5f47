#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// A list of entries, each a caption with sub-items, shown either as the captions alone (plain
// list) or as a report with a column per sub-item under column headers. Entries stay sorted by
// their caption text, so "10" comes before "2".
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    enum class ViewStyle { List, Report };
    Q_ENUM(ViewStyle)

    struct Column {
        QString title;
        int width = 50;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    explicit ListView(QWidget* parent = nullptr);

    // The report's columns: the first holds the captions, the others the sub-items in order.
    // The widths are the least each column gets: a title that needs more gets more.
    void setColumns(const QList<Column>& columns);

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }

    // Adds an entry at its place in caption order (after entries with the same caption).
    QTreeWidgetItem* addEntry(const QString& caption, const QStringList& subItems);

    // The captions, top to bottom.
    QStringList captions() const;

private:
    QList<Column> columns_;
    ViewStyle style_ = ViewStyle::Report;
};
