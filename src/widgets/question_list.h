#pragma once

// The hundred questions as a list, as the jump list and the share screen show
// them: the number, a mark on answered ones (read out as 回答済み / 未回答),
// and the question on one line, cut with an ellipsis.

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace mirevo::widgets::question_list {

enum Column : int { number_column, mark_column, question_column, column_count };

QTreeWidget* make(QWidget* parent, const QString& accessible_name);

// The row of question `number`; `question` as shown, line breaks allowed.
QTreeWidgetItem* make_row(const QString& question, bool answered, int number);

// The question on one line: its line breaks become spaces, and a lead that
// repeats the row's number ("001.", "Q001 ") goes, since the number is shown
// beside it.
QString one_line(const QString& question, int number);

}  // namespace mirevo::widgets::question_list
