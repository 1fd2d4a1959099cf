// The basket: the units chosen in the machine window with their prices and total.
#include "gui/machines/TForm6.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/shell/AppState.h"
#include "gui/modules/SelectionWindowBase.h"

namespace coolsel::gui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TForm6::TForm6(QWidget* parent) : QWidget(parent), basket_(SelectionWindowBase::DecimalSep()) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QStringLiteral("Корзина"));
  StringGrid1 = new QTableWidget(0, Basket::kColumns, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  QStringList headings;
  for (const char* h : Basket::Headings()) headings << QString::fromUtf8(h);
  StringGrid1->setHorizontalHeaderLabels(headings);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setColumnWidth(Basket::kType, 240);
  StringGrid1->setColumnWidth(Basket::kModel, 220);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  EditTotal = new QLineEdit(this);
  EditTotal->setObjectName(QStringLiteral("EditTotal"));
  EditTotal->setReadOnly(true);
  ButtonDelete = new QPushButton(QStringLiteral("Удалить"), this);
  ButtonDelete->setObjectName(QStringLiteral("ButtonDelete"));
  ButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
  ButtonClose->setObjectName(QStringLiteral("ButtonClose"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ButtonDelete);
  bottom->addStretch();
  bottom->addWidget(new QLabel(QStringLiteral("Итого, EUR:"), this));
  bottom->addWidget(EditTotal);
  bottom->addWidget(ButtonClose);
  auto* all = new QVBoxLayout(this);
  all->addWidget(StringGrid1, 1);
  all->addLayout(bottom);
  resize(900, 360);

  connect(StringGrid1, &QTableWidget::cellChanged, this, &TForm6::CellEdited);
  connect(ButtonDelete, &QPushButton::clicked, this, &TForm6::DeleteClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  Fill();
}

void TForm6::Fill() {
  filling_ = true;
  const auto& rows = basket_.Rows();
  StringGrid1->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < Basket::kColumns; ++c) {
      QTableWidgetItem* it = StringGrid1->item(r, c);
      if (!it) StringGrid1->setItem(r, c, it = new QTableWidgetItem);
      it->setText(Q(rows[std::size_t(r)][std::size_t(c)]));
    }
  EditTotal->setText(Q(basket_.TotalText()));
  filling_ = false;
}

void TForm6::CellEdited(int row, int col) {
  if (filling_) return;
  basket_.SetCell(row, col, StringGrid1->item(row, col)->text().toStdString());
  Fill();
}

void TForm6::AddUnit(const QString& type, const QString& model, const QString& price) {
  basket_.Add(type.toStdString(), model.toStdString(), price.toStdString());
  Fill();
  Open();
}

void TForm6::Open() {
  show();
  raise();
  activateWindow();
}

void TForm6::DeleteClick() {
  basket_.Delete(StringGrid1->currentRow());
  Fill();
}

namespace {
// Every opening by name shows the program's one basket.
const bool reg = RegisterWindow(QStringLiteral("basket"), [](AppContext&) -> QWidget* { return TheBasket(); });
}  // namespace

}  // namespace coolsel::gui
