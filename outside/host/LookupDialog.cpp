/*
 * Builds and runs a modal dialog in which a person picks lookup rows. RowTable fills a read-only
 * table from the rows, and Filter hides the rows that do not match the search line each time it
 * changes. ChooseLookupRows runs the dialog and turns the selection into sorted 1-based row
 * positions. The search line, table and buttons are all children of the stack-allocated dialog, so
 * they go when ChooseLookupRows returns.
 */
#include "outside/host/LookupDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace ox::host {

namespace {

QTableWidget* RowTable(const LookupWindow::Rows& rows, bool multi, QWidget* parent) {
  // The column count is the longest row's length, so ragged rows fit: rows of 2 and 3 cells give a
  // 2x3 table whose short row has one cell with no item.
  std::size_t columns = 0;
  for (const auto& row : rows)
    columns = std::max(columns, row.size());
  auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns), parent);
  table->setObjectName("rows");
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                : QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->setItem(static_cast<int>(r), static_cast<int>(c),
                     new QTableWidgetItem(QString::fromStdString(rows[r][c])));
  table->resizeColumnsToContents();
  return table;
}

// Shows the rows that contain the text in any column.
void Filter(QTableWidget& table, const QString& text) {
  for (int r = 0; r < table.rowCount(); ++r) {
    // An empty search shows every row; otherwise a row stays only when one of its cells exists and
    // holds the text, ignoring case, and the scan stops at the first such cell.
    bool match = text.isEmpty();
    for (int c = 0; !match && c < table.columnCount(); ++c)
      match = table.item(r, c) != nullptr &&
              table.item(r, c)->text().contains(text, Qt::CaseInsensitive);
    table.setRowHidden(r, !match);
  }
}

}  // namespace

std::vector<int> ChooseLookupRows(const std::string& title, const LookupWindow::Rows& rows,
                                  bool multi) {
  QDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* search = new QLineEdit(&dialog);
  search->setObjectName("search");
  layout->addWidget(search);
  QTableWidget* table = RowTable(rows, multi, &dialog);
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  layout->addWidget(buttons);
  QObject::connect(search, &QLineEdit::textChanged,
                   [table](const QString& text) { Filter(*table, text); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A double click accepts with the row it selected, the same as pressing OK.
  QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
  dialog.resize(480, 320);
  // Cancel, Escape or closing the window answer an empty list, the same as accepting with nothing
  // selected.
  if (dialog.exec() != QDialog::Accepted) return {};
  std::vector<int> picked;
  // A row can stay selected after the search hides it, so hidden rows are skipped; table row 0 is
  // reported as 1, and sorting puts the positions in the rows' order.
  for (const QModelIndex& index : table->selectionModel()->selectedRows())
    if (!table->isRowHidden(index.row())) picked.push_back(index.row() + 1);
  std::sort(picked.begin(), picked.end());
  return picked;
}

}  // namespace ox::host
