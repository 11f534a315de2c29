/*
 * Builds the hundred-question list and its rows: make sets up a flat three-column tree with single
 * selection, and make_row fills one item, giving screen readers "質問N" and the answered state
 * beside the visible number and tick. The question text passes through one_line, so the row shows
 * it on a single line without its own repeated number. Each row is returned with no parent, so
 * whoever adds it to a list takes ownership of it.
 */
#include "widgets/question_list.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>

namespace mirevo::widgets::question_list {

QTreeWidget* make(QWidget* parent, const QString& accessible_name) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(column_count);
    list->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("回答"), QStringLiteral("質問")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long question is cut with an ellipsis rather than scrolled to.
    list->setTextElideMode(Qt::ElideRight);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = list->header();
    header->setSectionsMovable(false);
    // The number and mark columns fit their contents, and the stretched last section gives the
    // question all remaining width.
    header->setSectionResizeMode(number_column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(mark_column, QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    list->setAccessibleName(accessible_name);
    return list;
}

QString one_line(const QString& question, int number) {
    QString line = question;
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
    line = line.simplified();
    // An optional ASCII or full-width Q, leading zeros, then the number followed by punctuation or
    // whitespace; for number 12, "Q012．色は？" becomes "色は？", while "123 ..." is kept because "3" is
    // not a separator.
    const QRegularExpression lead(
        QStringLiteral("^[QqＱｑ]?\\s*0*%1(?:[.．:：)）、]\\s*|\\s+)").arg(number));
    const QRegularExpressionMatch match = lead.match(line);
    // A line that is nothing but the lead, such as "001.", stays whole so the row is not left
    // empty.
    if (!match.hasMatch() || match.capturedLength() == line.size()) return line;
    return line.mid(match.capturedLength());
}

QTreeWidgetItem* make_row(const QString& question, bool answered, int number) {
    auto* item = new QTreeWidgetItem;
    item->setText(number_column, QString::number(number));
    item->setTextAlignment(number_column, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(number_column, Qt::AccessibleTextRole, QStringLiteral("質問%1").arg(number));
    const QString state = answered ? QStringLiteral("回答済み") : QStringLiteral("未回答");
    item->setText(mark_column, answered ? QStringLiteral("✓") : QString());
    item->setTextAlignment(mark_column, Qt::AlignCenter);
    item->setData(mark_column, Qt::AccessibleTextRole, state);
    item->setText(question_column, one_line(question, number));
    item->setData(question_column, Qt::AccessibleDescriptionRole, state);
    return item;
}

}  // namespace mirevo::widgets::question_list
