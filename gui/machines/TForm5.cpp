// The technical-data editor of one unit.
#include "gui/machines/TForm5.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/shell/Dialogs.h"
#include "shell/DataSources.h"

namespace coolsel::gui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TForm5::TForm5(TDataModuleMachine1& td, const std::string& table, QString machineFolder, UnitListEditor::Row row,
               QWidget* parent)
    : QDialog(parent), td_(td), folder_(std::move(machineFolder)), row_(std::move(row)) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Технические характеристики"));
  openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  LabelName = new QLabel(QStringLiteral("Название агрегата: ") + Q(row_[0]), this);
  StringGrid1 = new QTableWidget(0, 2, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Характеристика"), QStringLiteral("Значение")});
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setColumnWidth(0, 320);
  ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
  ButtonDrawing = new QPushButton(QStringLiteral("Посмотреть чертеж"), this);
  ButtonDrawing->setObjectName(QStringLiteral("ButtonDrawing"));
  LabelDrawing = new QLabel(this);
  LabelDrawing->setObjectName(QStringLiteral("LabelDrawing"));
  connect(ButtonOK, &QPushButton::clicked, this, &TForm5::ButtonOKClick);
  connect(ButtonDrawing, &QPushButton::clicked, this, &TForm5::ButtonDrawingClick);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ButtonDrawing);
  bottom->addWidget(LabelDrawing);
  bottom->addStretch(1);
  bottom->addWidget(ButtonOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelName);
  layout->addWidget(StringGrid1, 1);
  layout->addLayout(bottom);
  resize(640, 520);

  Condenserprop condensers;
  std::string ignored;  // without the catalogue the condenser lines stay empty
  ReadCondenserFile((folder_ + QStringLiteral("condensators.dat")).toStdString(), condensers, ignored);
  try {
    td_.SwitchTable(table);
    table_ = td_.OpenTable();
    table_.name = table;
    loaded_ = true;
  } catch (const DbError& e) {
    ShowMessage(this, Q(e.what()), MsgKind::Error);
  }
  sheet_ = TechDataFor(table_, row_, condensers);
  StringGrid1->setRowCount(int(sheet_.labels.size()));
  for (int r = 0; r < int(sheet_.labels.size()); ++r) {
    auto* label = new QTableWidgetItem(Q(sheet_.labels[std::size_t(r)]));
    label->setFlags(label->flags() & ~Qt::ItemIsEditable);
    StringGrid1->setItem(r, 0, label);
    StringGrid1->setItem(r, 1, new QTableWidgetItem(Q(sheet_.values[std::size_t(r)])));
  }
  ButtonOK->setEnabled(loaded_);
}

void TForm5::ButtonOKClick() {
  if (!loaded_) return;
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    sheet_.values[std::size_t(r)] = StringGrid1->item(r, 1)->text().toStdString();
  DbTable changed = table_;
  const std::string key = StoreTechData(changed, sheet_);
  try {
    td_.Connection().WriteTables({changed});
  } catch (const DbError& e) {
    ShowMessage(this, Q(e.what()), MsgKind::Error);
    return;
  }
  table_ = std::move(changed);
  reference_ = key;
  accept();
}

void TForm5::ButtonDrawingClick() {
  const QString path = folder_ + Q(row_[7]);
  const bool exists = !row_[7].empty() && QFileInfo(path).isFile();
  LabelDrawing->setText(exists ? QStringLiteral("да") : QStringLiteral("нет"));
  if (exists) openUrl(QUrl::fromLocalFile(path));
}

}  // namespace coolsel::gui
